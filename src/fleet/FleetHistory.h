#pragma once

#include "common/ByName.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

// One answer of one register as the history keeps it: what "status" or
// "health" learnt, keyed by the register's factory number. Times are UTC.
struct TFleetSnapshot
{
    TByName ByName = TByName();
    QString KktNum = {};  // factory number: the register's key
    QString Name = {};    // its name in the register list; empty when taken by address
    QString Address = {}; // "127.0.0.1:49152"
    QString Model = {};
    QDateTime TakenAt = {};
    QString Source = {};  // the machine that asked (its host name)
    QString Kind = {};    // "status" or "health"
    QString Worst = {};   // health: the worst finding's state ("внимание"); status: empty
    std::optional<QDate> FnExpiry = {};                     // the fiscal drive is valid until
    int UnsentDocs = 0;                                     // documents not yet sent to the ОФД
    std::optional<QDateTime> OldestUnsentDoc = {};          // the oldest of them
    int UnsentNotifications = 0;                            // notifications not yet sent to the ОИСМ
    std::optional<QDateTime> OldestUnsentNotification = {}; // the oldest of them
    QString Data = {};    // the command's data as compact JSON (health: the findings too)
};

// What the latest run heard at one address: the register's answer (its
// factory number) or the error that stood for it. Times are UTC.
struct TFleetAttempt
{
    TByName ByName = TByName();
    QString Address = {};
    QDateTime At = {};
    QString Source = {};
    QString KktNum = {}; // of the register that answered; empty when none did
    bool Answered = false;
    QString Error = {};  // why it did not
};

// A register's latest snapshot and whether it answered at the latest run
// that asked its address.
struct TFleetLatest
{
    TByName ByName = TByName();
    TFleetSnapshot Snapshot = {};
    bool Answered = true;     // no run since the snapshot said otherwise
    QString Error = {};       // why it did not
    QDateTime AttemptedAt = {}; // that run; invalid when none is known
};

// One point of a register's history: its queue and its drive.
struct TFleetPoint
{
    TByName ByName = TByName();
    QDateTime TakenAt = {};
    int UnsentDocs = 0;
    std::optional<QDate> FnExpiry = {};
};

// A register that needs attention within the days asked for, according to
// its latest snapshot.
struct TFleetDue
{
    TByName ByName = TByName();
    QString KktNum = {};
    QString Name = {};
    QString Address = {};
    QString Reason = {};   // "истекает срок действия ФН", "неотправленный документ ОФД старше 25 дн." ...
    QDate DueDate = {};    // when it happens
    int DaysLeft = 0;      // from today; negative: already past
    QDateTime TakenAt = {}; // the snapshot it relies on
};

// The history database: an SQLite file, or a PostgreSQL server that a team
// shares. One schema on both, created and migrated on open, the same SQL.
// Every member returns false with ErrorText (the driver's message included)
// on failure; nothing is thrown.
class TFleetHistory
{
public:
    // Days after which an unsent document blocks the fiscal drive is 30;
    // "due" warns from this age on.
    static constexpr int UnsentDueDays = 25;

    TFleetHistory();
    ~TFleetHistory();
    TFleetHistory(const TFleetHistory &) = delete;
    TFleetHistory &operator=(const TFleetHistory &) = delete;

    // The embedded database's file in the program's data folder.
    static QString DefaultLocation(const QString &dataDir);

    // location: a file path (SQLite; "sqlite:" before it is allowed) or
    // "postgresql://user@host[:port]/dbname" (host may be a socket folder,
    // percent-encoded). Creates or migrates the schema.
    bool Open(const QString &location);
    void Close();
    bool IsOpen() const;

    // The register's row is made or updated and the snapshot added, in one
    // transaction.
    bool Record(const TFleetSnapshot &snapshot);
    // Many snapshots and the run's attempts in one transaction: all or
    // nothing. An attempt replaces an older one at its address.
    bool RecordBatch(const QList<TFleetSnapshot> &snapshots, const QList<TFleetAttempt> &attempts);
    // Every register's latest snapshot, by factory number.
    bool Latest(QList<TFleetLatest> &latest);
    // Every register's points taken at or after `since`, oldest first.
    bool Points(const QDateTime &since, QHash<QString, QList<TFleetPoint>> &points);
    // Registers whose latest snapshot says the fiscal drive expires, or the
    // oldest unsent document or notification reaches UnsentDueDays, within
    // `days` of `now`; soonest first.
    bool Due(int days, const QDateTime &now, QList<TFleetDue> &due);
    // One register's snapshots, newest first (at most `limit`; 0: all). Name,
    // Address and Model are the register's as last seen.
    bool History(const QString &kktNum, int limit, QList<TFleetSnapshot> &snapshots);
    // The factory number last seen at an address, for a register that does
    // not answer now; empty when none.
    QString KktNumAt(const QString &address);

    const QString &ErrorText() const { return FErrorText; }

private:
    struct TPrivate;
    bool Select(const QString &sql, const QVariantList &values, QList<TFleetSnapshot> &snapshots);
    bool Fail(const QString &what, const QString &driverText);

    std::unique_ptr<TPrivate> FPrivate;
    QString FErrorText;
};
