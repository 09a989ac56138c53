// The history database. Its schema, built by TFleetHistorySchema
// with the same SQL on SQLite and PostgreSQL:
//
//   CREATE TABLE schema_version (version INTEGER NOT NULL PRIMARY KEY,
//                                applied_at TEXT NOT NULL);
//   CREATE TABLE registers (kkt_num TEXT NOT NULL PRIMARY KEY, name TEXT NOT NULL,
//                           address TEXT NOT NULL, model TEXT NOT NULL,
//                           first_seen TEXT NOT NULL, last_seen TEXT NOT NULL);
//   CREATE INDEX registers_by_address ON registers (address, last_seen);
//   CREATE TABLE snapshots (id TEXT NOT NULL PRIMARY KEY,  -- a UUID
//                           kkt_num TEXT NOT NULL REFERENCES registers (kkt_num),
//                           taken_at TEXT NOT NULL, source TEXT NOT NULL,
//                           kind TEXT NOT NULL, worst TEXT NOT NULL,
//                           fn_expiry TEXT,
//                           unsent_docs INTEGER NOT NULL, oldest_unsent_doc TEXT,
//                           unsent_notifications INTEGER NOT NULL,
//                           oldest_unsent_notification TEXT,
//                           data TEXT NOT NULL);
//   CREATE INDEX snapshots_latest ON snapshots (kkt_num, taken_at);
//
// and since version 2 the latest run's word from each address:
//
//   CREATE TABLE attempts (address TEXT NOT NULL PRIMARY KEY,
//                          attempted_at TEXT NOT NULL, source TEXT NOT NULL,
//                          kkt_num TEXT NOT NULL, answered INTEGER NOT NULL,
//                          error TEXT NOT NULL);
//   DROP INDEX snapshots_latest;
//   CREATE INDEX snapshots_latest ON snapshots (kkt_num, taken_at,
//                                               unsent_docs, fn_expiry);
//
// Times are UTC text 'yyyy-MM-ddTHH:mm:ss.zzzZ', dates 'yyyy-MM-dd': the
// text orders them on both databases.
#include "fleet/FleetHistory.h"

#include "fleet/FleetHistoryLocation.h"
#include "fleet/FleetHistorySchema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariantList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

struct TFleetHistory::TPrivate
{
    QString ConnectionName;
    QString Location; // as shown in messages: nothing after the host
    // Prepared once: PostgreSQL would otherwise prepare and drop them on
    // the server for every snapshot.
    std::optional<QSqlQuery> UpsertRegister;
    std::optional<QSqlQuery> InsertSnapshot;
    std::optional<QSqlQuery> UpsertAttempt;
};

namespace {

const QString TimeFormat = u"yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"_s;

QString TimeText(const QDateTime &time)
{
    return time.toUTC().toString(TimeFormat);
}

QDateTime TimeFrom(const QVariant &value)
{
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

// An empty text is stored as '' (NOT NULL columns); a null QString would
// be bound as NULL.
QVariant Text(const QString &text)
{
    return text.isNull() ? QVariant(u""_s) : QVariant(text);
}

QVariant NoText()
{
    return QVariant(QMetaType::fromType<QString>());
}

QVariant OptionalDate(const std::optional<QDate> &date)
{
    return date ? QVariant(date->toString(Qt::ISODate)) : NoText();
}

QVariant OptionalTime(const std::optional<QDateTime> &time)
{
    return time ? QVariant(TimeText(*time)) : NoText();
}

// The date of a moment on the calendar `now` is given in.
QDate DateSeenBy(const QDateTime &moment, const QDateTime &now)
{
    return (now.timeSpec() == Qt::LocalTime ? moment.toLocalTime() : moment.toOffsetFromUtc(now.offsetFromUtc())).date();
}

// The register's row follows its newest snapshot, out of order ones too;
// a blank field (taken by address, no name) never wipes a known value.
QString MakeUpsertRegisterSql()
{
    QStringList sets;
    for (const QString &column : {u"name"_s, u"address"_s, u"model"_s})
        sets.append(u"%1 = CASE WHEN excluded.last_seen >= registers.last_seen AND excluded.%1 <> '' "
                    u"THEN excluded.%1 ELSE registers.%1 END"_s.arg(column));
    sets.append(u"first_seen = CASE WHEN excluded.first_seen < registers.first_seen "
                u"THEN excluded.first_seen ELSE registers.first_seen END"_s);
    sets.append(u"last_seen = CASE WHEN excluded.last_seen > registers.last_seen "
                u"THEN excluded.last_seen ELSE registers.last_seen END"_s);
    return u"INSERT INTO registers (kkt_num, name, address, model, first_seen, last_seen) "
           u"VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (kkt_num) DO UPDATE SET "_s
        + sets.join(u", "_s);
}

const QString UpsertRegisterSql = MakeUpsertRegisterSql();

const QString InsertSnapshotSql =
    u"INSERT INTO snapshots (id, kkt_num, taken_at, source, kind, worst, fn_expiry, unsent_docs,"
    u" oldest_unsent_doc, unsent_notifications, oldest_unsent_notification, data)"
    u" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;

// An older attempt never replaces a newer one.
const QString UpsertAttemptSql =
    u"INSERT INTO attempts (address, attempted_at, source, kkt_num, answered, error) VALUES (?, ?, ?, ?, ?, ?)"
    u" ON CONFLICT (address) DO UPDATE SET attempted_at = excluded.attempted_at, source = excluded.source,"
    u" kkt_num = excluded.kkt_num, answered = excluded.answered, error = excluded.error"
    u" WHERE excluded.attempted_at >= attempts.attempted_at"_s;

// The columns ReadSnapshot reads, in its order.
const QString SelectSnapshotsSql =
    u"SELECT s.kkt_num, r.name, r.address, r.model, s.taken_at, s.source, s.kind, s.worst, s.fn_expiry,"
    u" s.unsent_docs, s.oldest_unsent_doc, s.unsent_notifications, s.oldest_unsent_notification, s.data"
    u" FROM snapshots s JOIN registers r ON r.kkt_num = s.kkt_num"_s;

// Each register's newest snapshot: Record keeps last_seen at its time,
// which the index (kkt_num, taken_at) then finds. CROSS JOIN makes SQLite,
// which has no statistics, walk the few registers rather than every
// snapshot; PostgreSQL plans it as any inner join. Two snapshots of one
// moment both come; Latest keeps the first.
// The attempt at the register's address follows the snapshot's columns.
const QString SelectLatestSql =
    u"SELECT s.kkt_num, r.name, r.address, r.model, s.taken_at, s.source, s.kind, s.worst, s.fn_expiry,"
    u" s.unsent_docs, s.oldest_unsent_doc, s.unsent_notifications, s.oldest_unsent_notification, s.data,"
    u" a.attempted_at, a.kkt_num, a.answered, a.error"
    u" FROM registers r CROSS JOIN snapshots s LEFT JOIN attempts a ON a.address = r.address"
    u" WHERE s.kkt_num = r.kkt_num AND s.taken_at = r.last_seen"
    u" ORDER BY r.kkt_num, s.id"_s;

// The attempt's columns after the snapshot's: a later run at the address
// that failed, or that another register answered, means this one did not.
TFleetLatest ReadLatest(const QSqlQuery &query, TFleetSnapshot snapshot)
{
    TFleetLatest latest{.Snapshot = std::move(snapshot)};
    if (query.isNull(14))
        return latest;
    latest.AttemptedAt = TimeFrom(query.value(14));
    if (latest.AttemptedAt <= latest.Snapshot.TakenAt)
        return latest;
    const QString heard = query.value(15).toString();
    latest.Answered = query.value(16).toInt() != 0 && heard == latest.Snapshot.KktNum;
    if (!latest.Answered)
        latest.Error = query.value(16).toInt() != 0 ? u"по адресу %1 отвечает другая ККТ (%2)"_s.arg(
                                                          latest.Snapshot.Address, heard)
                                                    : query.value(17).toString();
    return latest;
}

TFleetSnapshot ReadSnapshot(const QSqlQuery &query)
{
    TFleetSnapshot snapshot = {
        .KktNum = query.value(0).toString(),
        .Name = query.value(1).toString(),
        .Address = query.value(2).toString(),
        .Model = query.value(3).toString(),
        .TakenAt = TimeFrom(query.value(4)),
        .Source = query.value(5).toString(),
        .Kind = query.value(6).toString(),
        .Worst = query.value(7).toString(),
        .UnsentDocs = query.value(9).toInt(),
        .UnsentNotifications = query.value(11).toInt(),
        .Data = query.value(13).toString(),
    };
    if (!query.isNull(8))
        snapshot.FnExpiry = QDate::fromString(query.value(8).toString(), Qt::ISODate);
    if (!query.isNull(10))
        snapshot.OldestUnsentDoc = TimeFrom(query.value(10));
    if (!query.isNull(12))
        snapshot.OldestUnsentNotification = TimeFrom(query.value(12));
    return snapshot;
}

bool ExecPrepared(QSqlQuery &query, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    return query.exec();
}

bool Exec(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    return query.prepare(sql) && ExecPrepared(query, values);
}

bool Prepare(QSqlDatabase &db, const QString &sql, std::optional<QSqlQuery> &query, QString &errorText)
{
    query.emplace(db);
    if (query->prepare(sql))
        return true;
    errorText = query->lastError().text();
    return false;
}

void Configure(QSqlDatabase &db, const TFleetHistoryLocation &where)
{
    if (!where.IsPostgres()) {
        db.setDatabaseName(where.FilePath);
        // Two engineers' runs on one machine wait for each other's writes.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        return;
    }
    db.setHostName(where.Host);
    if (where.Port > 0)
        db.setPort(where.Port);
    db.setUserName(where.User);
    db.setDatabaseName(where.Database);
    db.setConnectOptions(where.Options);
}

// WAL lets readers and one writer work at once; with it, NORMAL
// synchronisation cannot corrupt the file, only lose the last runs on a
// power cut.
const QStringList SqlitePragmas = {
    u"PRAGMA journal_mode=WAL"_s,
    u"PRAGMA synchronous=NORMAL"_s,
    u"PRAGMA foreign_keys=ON"_s,
};

// "CREATE TABLE IF NOT EXISTS" would otherwise print a notice on every open.
const QStringList PostgresSettings = {
    u"SET client_min_messages = warning"_s,
};

} // namespace

TFleetHistory::TFleetHistory()
    : FPrivate(std::make_unique<TPrivate>())
{
}

TFleetHistory::~TFleetHistory()
{
    Close();
}

QString TFleetHistory::DefaultLocation(const QString &dataDir)
{
    return dataDir + u"zorv740-history.sqlite"_s;
}

bool TFleetHistory::Open(const QString &location)
{
    Close();
    FErrorText.clear();
    TFleetHistoryLocation where;
    if (!TFleetHistoryLocation::Parse(location, where, FErrorText))
        return false;
    const QString shown = where.Shown();
    if (!where.IsPostgres()) {
        const QDir folder = QFileInfo(where.FilePath).absoluteDir();
        if (!folder.mkpath(u"."_s)) {
            FErrorText = u"Не удается создать папку %1 для базы истории"_s.arg(QDir::toNativeSeparators(folder.path()));
            return false;
        }
    }
    const QString name = u"zorv740-history-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(where.Driver, name);
        Configure(db, where);
        if (!db.isValid())
            FErrorText = u"Не удается открыть базу истории %1: драйвер %2 не установлен"_s.arg(shown, where.Driver);
        else if (!db.open())
            FErrorText = u"Не удается открыть базу истории %1: %2"_s.arg(shown, db.lastError().text());
        else if (!TFleetHistorySchema::Run(db, where.IsPostgres() ? PostgresSettings : SqlitePragmas, FErrorText))
            FErrorText = u"Не удается открыть базу истории %1: %2"_s.arg(shown, FErrorText);
        else if (TFleetHistorySchema::Migrate(db, shown, FErrorText)) {
            opened = Prepare(db, UpsertRegisterSql, FPrivate->UpsertRegister, FErrorText)
                && Prepare(db, InsertSnapshotSql, FPrivate->InsertSnapshot, FErrorText)
                && Prepare(db, UpsertAttemptSql, FPrivate->UpsertAttempt, FErrorText);
            if (!opened)
                FErrorText = u"Не удается открыть базу истории %1: %2"_s.arg(shown, FErrorText);
        }
        if (!opened) {
            FPrivate->UpsertRegister.reset();
            FPrivate->InsertSnapshot.reset();
            FPrivate->UpsertAttempt.reset();
            db.close();
        }
    }
    if (!opened) {
        QSqlDatabase::removeDatabase(name);
        return false;
    }
    FPrivate->ConnectionName = name;
    FPrivate->Location = shown;
    return true;
}

void TFleetHistory::Close()
{
    if (FPrivate->ConnectionName.isEmpty())
        return;
    FPrivate->UpsertRegister.reset();
    FPrivate->InsertSnapshot.reset();
    FPrivate->UpsertAttempt.reset();
    QSqlDatabase::database(FPrivate->ConnectionName, false).close();
    QSqlDatabase::removeDatabase(FPrivate->ConnectionName);
    FPrivate->ConnectionName.clear();
    FPrivate->Location.clear();
}

bool TFleetHistory::IsOpen() const
{
    return !FPrivate->ConnectionName.isEmpty();
}

bool TFleetHistory::Record(const TFleetSnapshot &snapshot)
{
    return RecordBatch({snapshot}, {});
}

bool TFleetHistory::RecordBatch(const QList<TFleetSnapshot> &snapshots, const QList<TFleetAttempt> &attempts)
{
    FErrorText.clear();
    if (!IsOpen())
        return Fail(u"База истории не открыта"_s, {});
    for (const TFleetSnapshot &snapshot : snapshots) {
        if (snapshot.KktNum.trimmed().isEmpty())
            return Fail(u"Снимок без заводского номера ККТ не записывается в историю"_s, {});
        if (!snapshot.TakenAt.isValid())
            return Fail(u"Снимок ККТ %1 без времени не записывается в историю"_s.arg(snapshot.KktNum), {});
    }
    const QString what = snapshots.size() == 1
        ? u"Не удается записать снимок ККТ %1 в базу истории"_s.arg(snapshots.first().KktNum)
        : u"Не удается записать в базу истории результаты %1 ККТ"_s.arg(qMax(snapshots.size(), attempts.size()));
    QSqlDatabase db = QSqlDatabase::database(FPrivate->ConnectionName, false);
    QString driverText;
    if (!TFleetHistorySchema::BeginWrite(db, driverText))
        return Fail(what, driverText);
    QSqlQuery &upsert = *FPrivate->UpsertRegister;
    QSqlQuery &insert = *FPrivate->InsertSnapshot;
    QSqlQuery &attempt = *FPrivate->UpsertAttempt;
    QSqlQuery *failed = nullptr;
    for (const TFleetSnapshot &snapshot : snapshots) {
        const QString takenAt = TimeText(snapshot.TakenAt);
        if (!ExecPrepared(upsert, {snapshot.KktNum, Text(snapshot.Name), Text(snapshot.Address), Text(snapshot.Model),
                                   takenAt, takenAt}))
            failed = &upsert;
        else if (!ExecPrepared(insert, {QUuid::createUuid().toString(QUuid::WithoutBraces), snapshot.KktNum, takenAt,
                                        Text(snapshot.Source), Text(snapshot.Kind), Text(snapshot.Worst),
                                        OptionalDate(snapshot.FnExpiry), snapshot.UnsentDocs,
                                        OptionalTime(snapshot.OldestUnsentDoc), snapshot.UnsentNotifications,
                                        OptionalTime(snapshot.OldestUnsentNotification), Text(snapshot.Data)}))
            failed = &insert;
        if (failed)
            break;
    }
    for (qsizetype i = 0; !failed && i < attempts.size(); ++i) {
        const TFleetAttempt &each = attempts.at(i);
        if (!ExecPrepared(attempt, {Text(each.Address), TimeText(each.At), Text(each.Source), Text(each.KktNum),
                                    each.Answered ? 1 : 0, Text(each.Error)}))
            failed = &attempt;
    }
    if (failed) // exec clears the error of a statement that succeeds
        driverText = failed->lastError().text();
    upsert.finish();
    insert.finish();
    attempt.finish();
    bool written = !failed;
    if (!written)
        TFleetHistorySchema::Rollback(db);
    else
        written = TFleetHistorySchema::Commit(db, driverText);
    return written || Fail(what, driverText);
}

bool TFleetHistory::Latest(QList<TFleetLatest> &latest)
{
    latest.clear();
    FErrorText.clear();
    if (!IsOpen())
        return Fail(u"База истории не открыта"_s, {});
    QSqlQuery query(QSqlDatabase::database(FPrivate->ConnectionName, false));
    query.setForwardOnly(true);
    if (!Exec(query, SelectLatestSql, {}))
        return Fail(u"Не удается прочитать базу истории %1"_s.arg(FPrivate->Location), query.lastError().text());
    while (query.next()) {
        TFleetSnapshot snapshot = ReadSnapshot(query);
        if (!latest.isEmpty() && latest.constLast().Snapshot.KktNum == snapshot.KktNum)
            continue; // a second snapshot of the same moment
        latest.append(ReadLatest(query, std::move(snapshot)));
    }
    return true;
}

bool TFleetHistory::Points(const QDateTime &since, QHash<QString, QList<TFleetPoint>> &points)
{
    points.clear();
    FErrorText.clear();
    if (!IsOpen())
        return Fail(u"База истории не открыта"_s, {});
    QSqlQuery query(QSqlDatabase::database(FPrivate->ConnectionName, false));
    query.setForwardOnly(true);
    if (!Exec(query,
              u"SELECT kkt_num, taken_at, unsent_docs, fn_expiry FROM snapshots WHERE taken_at >= ?"
              u" ORDER BY kkt_num, taken_at"_s, // from the index snapshots_latest alone
              {TimeText(since)}))
        return Fail(u"Не удается прочитать базу истории %1"_s.arg(FPrivate->Location), query.lastError().text());
    QList<TFleetPoint> *current = nullptr;
    QString currentNum;
    while (query.next()) {
        const QString kktNum = query.value(0).toString();
        if (!current || kktNum != currentNum) {
            currentNum = kktNum;
            current = &points[kktNum];
        }
        TFleetPoint point{.TakenAt = TimeFrom(query.value(1)), .UnsentDocs = query.value(2).toInt()};
        if (!query.isNull(3))
            point.FnExpiry = QDate::fromString(query.value(3).toString(), Qt::ISODate);
        current->append(point);
    }
    return true;
}

bool TFleetHistory::Due(int days, const QDateTime &now, QList<TFleetDue> &due)
{
    due.clear();
    QList<TFleetLatest> latest;
    if (!Latest(latest))
        return false;
    const QDate today = now.date();
    const QDate horizon = today.addDays(days);
    for (const TFleetLatest &each : std::as_const(latest)) {
        const TFleetSnapshot &snapshot = each.Snapshot;
        // Worded by whether the day has come: what will happen, or what has.
        const auto add = [&](const QString &coming, const QString &past, const QDate &date) {
            if (date.isValid() && date <= horizon)
                due.append({.KktNum = snapshot.KktNum, .Name = snapshot.Name, .Address = snapshot.Address,
                            .Reason = date < today ? past : coming, .DueDate = date,
                            .DaysLeft = int(today.daysTo(date)), .TakenAt = snapshot.TakenAt});
        };
        const QString age = QString::number(UnsentDueDays);
        if (snapshot.FnExpiry)
            add(u"истекает срок действия ФН"_s, u"истёк срок действия ФН"_s, *snapshot.FnExpiry);
        if (snapshot.OldestUnsentDoc)
            add(u"неотправленный документ ОФД достигнет "_s + age + u" дн."_s,
                u"неотправленный документ ОФД старше "_s + age + u" дн."_s,
                DateSeenBy(*snapshot.OldestUnsentDoc, now).addDays(UnsentDueDays));
        if (snapshot.OldestUnsentNotification)
            add(u"неотправленное уведомление ОИСМ достигнет "_s + age + u" дн."_s,
                u"неотправленное уведомление ОИСМ старше "_s + age + u" дн."_s,
                DateSeenBy(*snapshot.OldestUnsentNotification, now).addDays(UnsentDueDays));
    }
    std::stable_sort(due.begin(), due.end(), [](const TFleetDue &a, const TFleetDue &b) {
        return a.DueDate != b.DueDate ? a.DueDate < b.DueDate : a.KktNum < b.KktNum;
    });
    return true;
}

bool TFleetHistory::History(const QString &kktNum, int limit, QList<TFleetSnapshot> &snapshots)
{
    QVariantList values = {kktNum};
    QString sql = SelectSnapshotsSql + u" WHERE s.kkt_num = ? ORDER BY s.taken_at DESC, s.id DESC"_s;
    if (limit > 0) {
        sql += u" LIMIT ?"_s;
        values.append(limit);
    }
    return Select(sql, values, snapshots);
}

QString TFleetHistory::KktNumAt(const QString &address)
{
    FErrorText.clear();
    if (!IsOpen()) {
        Fail(u"База истории не открыта"_s, {});
        return {};
    }
    QSqlQuery query(QSqlDatabase::database(FPrivate->ConnectionName, false));
    if (!Exec(query, u"SELECT kkt_num FROM registers WHERE address = ? ORDER BY last_seen DESC, kkt_num LIMIT 1"_s,
              {address})) {
        Fail(u"Не удается прочитать из базы истории ККТ по адресу %1"_s.arg(address), query.lastError().text());
        return {};
    }
    return query.next() ? query.value(0).toString() : QString();
}

bool TFleetHistory::Select(const QString &sql, const QVariantList &values, QList<TFleetSnapshot> &snapshots)
{
    snapshots.clear();
    FErrorText.clear();
    if (!IsOpen())
        return Fail(u"База истории не открыта"_s, {});
    QSqlQuery query(QSqlDatabase::database(FPrivate->ConnectionName, false));
    query.setForwardOnly(true);
    if (!Exec(query, sql, values))
        return Fail(u"Не удается прочитать базу истории %1"_s.arg(FPrivate->Location), query.lastError().text());
    while (query.next())
        snapshots.append(ReadSnapshot(query));
    return true;
}

bool TFleetHistory::Fail(const QString &what, const QString &driverText)
{
    FErrorText = driverText.trimmed().isEmpty() ? what : what + u": "_s + driverText.trimmed();
    return false;
}
