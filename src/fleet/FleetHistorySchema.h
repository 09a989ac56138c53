#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The history database's schema and the steps that build it, one per
// version, the same SQL on SQLite and PostgreSQL. Only the lock that keeps
// two programs from migrating at once differs between the two.
class TFleetHistorySchema
{
public:
    // The version this program writes and reads.
    static int Version();

    // Creates the schema or brings it up to Version(), every missing step in
    // order and all of them in one transaction. A database made by a newer
    // program is refused, never downgraded.
    static bool Migrate(QSqlDatabase &db, const QString &location, QString &errorText);

    // Opens a transaction that is going to write; SQLite takes the write
    // lock at once, so the busy timeout applies instead of a failure midway.
    static bool BeginWrite(QSqlDatabase &db, QString &errorText);
    static bool Commit(QSqlDatabase &db, QString &errorText);
    static void Rollback(QSqlDatabase &db);

    // Runs statements without values; the failing one's message in errorText.
    static bool Run(QSqlDatabase &db, const QStringList &statements, QString &errorText);
};
