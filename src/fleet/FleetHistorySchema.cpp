#include "fleet/FleetHistorySchema.h"

#include <QDateTime>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// Step N brings the schema from version N-1 to N; a new version appends one.
// Times are 'yyyy-MM-ddTHH:mm:ss.zzzZ' in UTC and dates 'yyyy-MM-dd', as
// text, so that comparing the text orders them on both databases.
const QList<QStringList> &Steps()
{
    static const QList<QStringList> steps = {
        {
            u"CREATE TABLE registers ("
            u" kkt_num TEXT NOT NULL PRIMARY KEY,"
            u" name TEXT NOT NULL,"
            u" address TEXT NOT NULL,"
            u" model TEXT NOT NULL,"
            u" first_seen TEXT NOT NULL,"
            u" last_seen TEXT NOT NULL)"_s,
            u"CREATE INDEX registers_by_address ON registers (address, last_seen)"_s,
            // id: a UUID made by the program, since the two databases share
            // no way of numbering rows.
            u"CREATE TABLE snapshots ("
            u" id TEXT NOT NULL PRIMARY KEY,"
            u" kkt_num TEXT NOT NULL REFERENCES registers (kkt_num),"
            u" taken_at TEXT NOT NULL,"
            u" source TEXT NOT NULL,"
            u" kind TEXT NOT NULL,"
            u" worst TEXT NOT NULL,"
            u" fn_expiry TEXT,"
            u" unsent_docs INTEGER NOT NULL,"
            u" oldest_unsent_doc TEXT,"
            u" unsent_notifications INTEGER NOT NULL,"
            u" oldest_unsent_notification TEXT,"
            u" data TEXT NOT NULL)"_s,
            u"CREATE INDEX snapshots_latest ON snapshots (kkt_num, taken_at)"_s,
        },
        {
            // The last run's word from each address, an answer or not: a
            // register that stopped answering has no snapshot to say so.
            u"CREATE TABLE attempts ("
            u" address TEXT NOT NULL PRIMARY KEY,"
            u" attempted_at TEXT NOT NULL,"
            u" source TEXT NOT NULL,"
            u" kkt_num TEXT NOT NULL,"
            u" answered INTEGER NOT NULL,"
            u" error TEXT NOT NULL)"_s,
            // The history's picture reads these columns of every snapshot:
            // the index alone answers it, not a table of long data texts.
            u"DROP INDEX snapshots_latest"_s,
            u"CREATE INDEX snapshots_latest ON snapshots (kkt_num, taken_at, unsent_docs, fn_expiry)"_s,
        },
    };
    return steps;
}

bool IsPostgres(const QSqlDatabase &db)
{
    return db.driverName() == u"QPSQL"_s;
}

bool ReadVersion(QSqlDatabase &db, int &version, QString &errorText)
{
    QSqlQuery query(db);
    if (!query.exec(u"SELECT MAX(version) FROM schema_version"_s) || !query.next()) {
        errorText = query.lastError().text();
        return false;
    }
    version = query.value(0).toInt(); // NULL, an empty table: 0
    return true;
}

bool NoteVersion(QSqlDatabase &db, int version, QString &errorText)
{
    QSqlQuery query(db);
    query.prepare(u"INSERT INTO schema_version (version, applied_at) VALUES (?, ?)"_s);
    query.addBindValue(version);
    query.addBindValue(QDateTime::currentDateTimeUtc().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s));
    if (query.exec())
        return true;
    errorText = query.lastError().text();
    return false;
}

bool MigrateLocked(QSqlDatabase &db, const QString &location, QString &errorText)
{
    // Two programs opening a new PostgreSQL database at once: the second
    // waits for the lock until the first has built the schema.
    QStringList bootstrap = {u"CREATE TABLE IF NOT EXISTS schema_version ("
                             u" version INTEGER NOT NULL PRIMARY KEY,"
                             u" applied_at TEXT NOT NULL)"_s};
    if (IsPostgres(db))
        bootstrap.prepend(u"SELECT pg_advisory_xact_lock(740740)"_s);
    QString driverText;
    int version = 0;
    if (!TFleetHistorySchema::Run(db, bootstrap, driverText) || !ReadVersion(db, version, driverText)) {
        errorText = u"Не удается прочитать версию схемы базы истории %1: %2"_s.arg(location, driverText);
        return false;
    }
    // One-pass arg() throughout: a socket folder in the location reads "%2F".
    const QString known = QString::number(TFleetHistorySchema::Version());
    if (version > TFleetHistorySchema::Version()) {
        errorText = u"База истории %1 создана более новой версией программы (схема %2, эта программа знает "
                    u"схему до %3); обновите программу."_s.arg(location, QString::number(version), known);
        return false;
    }
    for (int next = version + 1; next <= TFleetHistorySchema::Version(); ++next) {
        if (!TFleetHistorySchema::Run(db, Steps().at(next - 1), driverText) || !NoteVersion(db, next, driverText)) {
            errorText = u"Не удается обновить схему базы истории %1 до версии %2: %3"_s.arg(
                location, QString::number(next), driverText);
            return false;
        }
    }
    return true;
}

} // namespace

int TFleetHistorySchema::Version()
{
    return int(Steps().size());
}

bool TFleetHistorySchema::Migrate(QSqlDatabase &db, const QString &location, QString &errorText)
{
    QString driverText;
    if (!BeginWrite(db, driverText)) {
        errorText = u"Не удается начать изменение базы истории %1: %2"_s.arg(location, driverText);
        return false;
    }
    if (!MigrateLocked(db, location, errorText)) {
        Rollback(db);
        return false;
    }
    if (Commit(db, driverText))
        return true;
    errorText = u"Не удается сохранить схему базы истории %1: %2"_s.arg(location, driverText);
    return false;
}

bool TFleetHistorySchema::BeginWrite(QSqlDatabase &db, QString &errorText)
{
    return Run(db, {IsPostgres(db) ? u"BEGIN"_s : u"BEGIN IMMEDIATE"_s}, errorText);
}

bool TFleetHistorySchema::Commit(QSqlDatabase &db, QString &errorText)
{
    if (Run(db, {u"COMMIT"_s}, errorText))
        return true;
    Rollback(db);
    return false;
}

void TFleetHistorySchema::Rollback(QSqlDatabase &db)
{
    QString ignored; // the failure that led here is the one to report
    Run(db, {u"ROLLBACK"_s}, ignored);
}

bool TFleetHistorySchema::Run(QSqlDatabase &db, const QStringList &statements, QString &errorText)
{
    for (const QString &statement : statements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            errorText = query.lastError().text();
            return false;
        }
    }
    return true;
}
