// The history database's behaviour, the same cases on an SQLite file and on
// a PostgreSQL server of the test's own.
#include "PgThrowaway.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetHistoryLocation.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The SQLite side needs no suite setup and is never skipped. Each test instance owns a temporary
// folder, and the location lies two levels below it in folders that do not exist yet.
class TSqliteBackend
{
public:
    static void StartSuite() {}
    static void StopSuite() {}
    static QString SkipReason() { return {}; }

    // In a folder that does not exist yet: Open makes it.
    bool MakeFresh(QString &location, QString &error)
    {
        location = FFolder.filePath(u"not/yet/history.sqlite"_s);
        // The folder's error text is copied even on success; the caller only reads it when the
        // result is false.
        error = FFolder.errorString();
        return FFolder.isValid();
    }

private:
    QTemporaryDir FFolder;
};

// One server for the suite, a fresh database for every test.
class TPostgresBackend
{
public:
    // Without initdb binaries, Server stays null and SkipReason skips every PostgreSQL test.
    // Otherwise one server is started for the whole suite.
    static void StartSuite()
    {
        if (TPgThrowaway::FindBinDir().isEmpty())
            return;
        Server = std::make_unique<TPgThrowaway>();
        Server->Start();
    }
    // Resetting the pointer destroys the server after the suite's last test.
    static void StopSuite() { Server.reset(); }
    static QString SkipReason()
    {
        return Server ? QString() : u"PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)"_s;
    }

    // Each call creates a new database named history_1, history_2 and so on. The counter is
    // static, so names never repeat within the suite. SetUp has already skipped when Server is
    // null.
    bool MakeFresh(QString &location, QString &error)
    {
        const bool made = Server->CreateDatabase(u"history_%1"_s.arg(++Made), location);
        error = Server->ErrorText();
        return made;
    }

private:
    // Static members are shared by every test instance of the PostgreSQL suite.
    static inline std::unique_ptr<TPgThrowaway> Server;
    static inline int Made = 0;
};

// Runs one statement beside the program, as another tool would.
bool ExecBeside(const QString &location, const QString &sql, QString &error)
{
    TFleetHistoryLocation where;
    if (!TFleetHistoryLocation::Parse(location, where, error))
        return false;
    // A unique connection name keeps this connection apart from the one the history holds open.
    const QString name = QUuid::createUuid().toString();
    bool done = false;
    {
        // The database and query live in this block so both are destroyed before removeDatabase.
        // Otherwise Qt would find the connection still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(where.Driver, name);
        db.setDatabaseName(where.IsPostgres() ? where.Database : where.FilePath);
        db.setHostName(where.Host);
        db.setPort(where.Port);
        db.setUserName(where.User);
        QSqlQuery query(db);
        // The statement runs only if the connection opened.
        done = db.open() && query.exec(sql);
        // Both error texts are joined; either may be empty.
        error = db.lastError().text() + query.lastError().text();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// Parses ISO text with milliseconds. A trailing 'Z' gives a UTC time.
QDateTime Utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// A minimal status snapshot. Its name "Касса " plus the number lets later tests check which
// register a row came from.
TFleetSnapshot Snapshot(const QString &kktNum, const QString &takenAt)
{
    return {.KktNum = kktNum, .Name = u"Касса "_s + kktNum, .Address = u"127.0.0.1:49152"_s,
            .Model = u"Зорвик-740Ф"_s, .TakenAt = Utc(takenAt), .Source = u"engineer-pc"_s, .Kind = u"status"_s};
}

template <typename TBackend>
class FleetHistoryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { TBackend::StartSuite(); }
    static void TearDownTestSuite() { TBackend::StopSuite(); }

    // The skip comes before MakeFresh, so a PostgreSQL test never touches a null server. Open on a
    // fresh location must create the schema itself.
    void SetUp() override
    {
        if (const QString why = TBackend::SkipReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        QString error;
        ASSERT_TRUE(FBackend.MakeFresh(FLocation, error)) << error.toStdString();
        ASSERT_TRUE(FHistory.Open(FLocation)) << FHistory.ErrorText().toStdString();
    }

    void Record(const TFleetSnapshot &snapshot)
    {
        // A failed ASSERT here returns only from this helper, not from the test.
        ASSERT_TRUE(FHistory.Record(snapshot)) << FHistory.ErrorText().toStdString();
    }

    // A limit of 0 reads every snapshot, as the three-row check below shows. EXPECT lets a failed
    // read still return a list.
    QList<TFleetSnapshot> HistoryOf(const QString &kktNum, int limit = 0)
    {
        QList<TFleetSnapshot> snapshots;
        EXPECT_TRUE(FHistory.History(kktNum, limit, snapshots)) << FHistory.ErrorText().toStdString();
        return snapshots;
    }

    // Members are destroyed in reverse order, so the history goes before the backend and its
    // folder.
    TBackend FBackend;
    QString FLocation;
    TFleetHistory FHistory; // closed before the backend's folder goes
};

using Backends = ::testing::Types<TSqliteBackend, TPostgresBackend>;

class BackendNames
{
public:
    template <typename T>
    static std::string GetName(int)
    {
        // Suffixes the typed test names so output shows which database failed.
        return std::is_same_v<T, TSqliteBackend> ? "SQLite" : "PostgreSQL";
    }
};

TYPED_TEST_SUITE(FleetHistoryTest, Backends, BackendNames);

// Closing and reopening must keep the data and not re-apply the schema. A second handle then
// writes beside the first. The schema_version row for version 1 must exist when read by another
// connection.
TYPED_TEST(FleetHistoryTest, ReopeningKeepsSchemaAndData)
{
    this->Record(Snapshot(u"0001"_s, u"2025-03-01T10:00:00.000Z"_s));
    this->FHistory.Close();
    ASSERT_TRUE(this->FHistory.Open(this->FLocation)) << this->FHistory.ErrorText().toStdString();
    // A second handle on the same database beside the first.
    TFleetHistory other;
    ASSERT_TRUE(other.Open(this->FLocation)) << other.ErrorText().toStdString();
    ASSERT_TRUE(other.Record(Snapshot(u"0001"_s, u"2025-03-02T10:00:00.000Z"_s))) << other.ErrorText().toStdString();
    EXPECT_EQ(this->HistoryOf(u"0001"_s).size(), 2);
    QString error;
    EXPECT_TRUE(ExecBeside(this->FLocation, u"SELECT 1 FROM schema_version WHERE version = 1"_s, error))
        << error.toStdString();
}

TYPED_TEST(FleetHistoryTest, ADatabaseOfANewerProgramIsRefusedAndLeftAlone)
{
    this->Record(Snapshot(u"0001"_s, u"2025-03-01T10:00:00.000Z"_s));
    this->FHistory.Close();
    QString error;
    // Writes a schema version above any this program knows, the way a newer program would.
    ASSERT_TRUE(ExecBeside(this->FLocation,
                           u"INSERT INTO schema_version (version, applied_at) VALUES (99, '2030-01-01T00:00:00.000Z')"_s,
                           error))
        << error.toStdString();

    // Open refuses the newer schema, and the history stays closed.
    EXPECT_FALSE(this->FHistory.Open(this->FLocation));
    EXPECT_FALSE(this->FHistory.IsOpen());
    // Named as messages name it: nothing after the host.
    TFleetHistoryLocation where;
    ASSERT_TRUE(TFleetHistoryLocation::Parse(this->FLocation, where, error));
    // The refusal names the location as Shown does, then the schema number.
    const QString refusal = where.Shown() + u" создана более новой версией программы (схема 99"_s;
    EXPECT_TRUE(this->FHistory.ErrorText().contains(refusal))
        << this->FHistory.ErrorText().toStdString();
    // Once the foreign version row is removed, the same database opens again with its earlier
    // snapshot intact, showing the refusal changed nothing.
    EXPECT_TRUE(ExecBeside(this->FLocation, u"DELETE FROM schema_version WHERE version = 99"_s, error));
    ASSERT_TRUE(this->FHistory.Open(this->FLocation)) << this->FHistory.ErrorText().toStdString();
    EXPECT_EQ(this->HistoryOf(u"0001"_s).size(), 1);
}

// The full snapshot, taken at 23:59:59.123 on 2 March, is recorded second of three for 0001.
// Newest first with limit 2 gives it, then 09:00 on 2 March. Milliseconds and the UTC spec must
// survive the round trip.
TYPED_TEST(FleetHistoryTest, HistoryIsNewestFirstAndKeepsEveryField)
{
    TFleetSnapshot full = Snapshot(u"0001"_s, u"2025-03-02T23:59:59.123Z"_s);
    full.Kind = u"health"_s;
    full.Worst = u"внимание"_s;
    full.FnExpiry = QDate(2026, 1, 31);
    full.UnsentDocs = 3;
    full.OldestUnsentDoc = Utc(u"2025-02-27T08:15:00.250Z"_s);
    full.UnsentNotifications = 1;
    full.OldestUnsentNotification = Utc(u"2025-02-28T00:00:00.000Z"_s);
    full.Data = uR"({"findings":[{"check":"ФН","state":"внимание"}]})"_s;
    this->Record(Snapshot(u"0001"_s, u"2025-03-01T10:00:00.000Z"_s));
    this->Record(full);
    this->Record(Snapshot(u"0001"_s, u"2025-03-02T09:00:00.000Z"_s));
    this->Record(Snapshot(u"0002"_s, u"2025-03-05T09:00:00.000Z"_s));

    const QList<TFleetSnapshot> newest = this->HistoryOf(u"0001"_s, 2);
    ASSERT_EQ(newest.size(), 2);
    const TFleetSnapshot &read = newest.at(0);
    EXPECT_EQ(read.TakenAt, full.TakenAt);
    EXPECT_EQ(read.TakenAt.timeSpec(), Qt::UTC);
    EXPECT_EQ(read.Name, full.Name);
    EXPECT_EQ(read.Address, full.Address);
    EXPECT_EQ(read.Model, full.Model);
    EXPECT_EQ(read.Source, full.Source);
    EXPECT_EQ(read.Kind, full.Kind);
    EXPECT_EQ(read.Worst, full.Worst);
    EXPECT_EQ(read.FnExpiry, full.FnExpiry);
    EXPECT_EQ(read.UnsentDocs, 3);
    EXPECT_EQ(read.OldestUnsentDoc, full.OldestUnsentDoc);
    EXPECT_EQ(read.UnsentNotifications, 1);
    EXPECT_EQ(read.OldestUnsentNotification, full.OldestUnsentNotification);
    EXPECT_EQ(read.Data, full.Data);
    EXPECT_EQ(newest.at(1).TakenAt, Utc(u"2025-03-02T09:00:00.000Z"_s));
    // Optional fields never set read back as empty optionals, not as zero dates.
    EXPECT_FALSE(newest.at(1).FnExpiry.has_value());
    EXPECT_FALSE(newest.at(1).OldestUnsentDoc.has_value());

    EXPECT_EQ(this->HistoryOf(u"0001"_s).size(), 3);
    // An unknown register gives an empty list, not a failure.
    EXPECT_TRUE(this->HistoryOf(u"9999"_s).isEmpty());
}

// Name and address follow the snapshot with the latest TakenAt, not the last one recorded. "older"
// comes after "moved" yet changes nothing. The newest snapshot has an empty name, so the name
// stays "Касса у входа" while the address becomes .3.
TYPED_TEST(FleetHistoryTest, TheRegisterFollowsItsNewestSnapshot)
{
    TFleetSnapshot moved = Snapshot(u"0001"_s, u"2025-03-02T10:00:00.000Z"_s);
    moved.Name = u"Касса у входа"_s;
    moved.Address = u"127.0.0.2:49152"_s;
    TFleetSnapshot older = Snapshot(u"0001"_s, u"2025-02-01T10:00:00.000Z"_s);
    older.Name = u"Старое имя"_s;
    TFleetSnapshot byAddress = Snapshot(u"0001"_s, u"2025-03-03T10:00:00.000Z"_s);
    byAddress.Name.clear(); // taken by address: no name in the register list
    byAddress.Address = u"127.0.0.3:49152"_s;
    this->Record(Snapshot(u"0001"_s, u"2025-03-01T10:00:00.000Z"_s));
    this->Record(moved);
    this->Record(older);
    this->Record(byAddress);

    const QList<TFleetSnapshot> latest = this->HistoryOf(u"0001"_s, 1);
    ASSERT_EQ(latest.size(), 1);
    EXPECT_EQ(latest.at(0).Name, u"Касса у входа"_s);
    EXPECT_EQ(latest.at(0).Address, u"127.0.0.3:49152"_s);
    // Only the newest address points to the register; its earlier addresses give nothing.
    EXPECT_EQ(this->FHistory.KktNumAt(u"127.0.0.3:49152"_s), u"0001"_s);
    EXPECT_TRUE(this->FHistory.KktNumAt(u"127.0.0.2:49152"_s).isEmpty());
}

TYPED_TEST(FleetHistoryTest, KktNumAtGivesTheRegisterLastSeenThere)
{
    // The replacement, taken 4 March, is recorded before the replaced register's 1 March snapshot
    // at the same address. The answer goes by time, not by order of recording.
    TFleetSnapshot replaced = Snapshot(u"0001"_s, u"2025-03-01T10:00:00.000Z"_s);
    TFleetSnapshot replacement = Snapshot(u"0002"_s, u"2025-03-04T10:00:00.000Z"_s);
    this->Record(replacement);
    this->Record(replaced);
    EXPECT_EQ(this->FHistory.KktNumAt(u"127.0.0.1:49152"_s), u"0002"_s);
    EXPECT_TRUE(this->FHistory.KktNumAt(u"127.0.0.9:49152"_s).isEmpty());
    // An unknown address is an empty answer, not an error.
    EXPECT_TRUE(this->FHistory.ErrorText().isEmpty());
}

TYPED_TEST(FleetHistoryTest, ASnapshotWithoutFactoryNumberIsRefused)
{
    // A number of only spaces counts as no number, so nothing is stored at its address.
    TFleetSnapshot nameless = Snapshot(u"  "_s, u"2025-03-01T10:00:00.000Z"_s);
    EXPECT_FALSE(this->FHistory.Record(nameless));
    EXPECT_TRUE(this->FHistory.ErrorText().contains(u"без заводского номера"_s));
    EXPECT_EQ(this->FHistory.KktNumAt(nameless.Address), QString());
}

struct TDueRow
{
    QString KktNum;
    QString Reason;
    QDate DueDate;
    int DaysLeft;
};

TYPED_TEST(FleetHistoryTest, DueReadsEachRegistersLatestSnapshot)
{
    const QString expiry = u"истекает срок действия ФН"_s;
    const QString document = u"неотправленный документ ОФД достигнет 25 дн."_s;
    const QString expired = u"истёк срок действия ФН"_s;
    const QString oldNotification = u"неотправленное уведомление ОИСМ старше 25 дн."_s;
    const QDateTime now = Utc(u"2025-03-10T12:00:00.000Z"_s);
    const QString taken = u"2025-03-09T10:00:00.000Z"_s;
    const auto expiring = [&](const QString &kktNum, QDate date, const QString &takenAt) {
        TFleetSnapshot snapshot = Snapshot(kktNum, takenAt);
        snapshot.FnExpiry = date;
        return snapshot;
    };

    this->Record(expiring(u"A"_s, {2025, 3, 20}, taken));     // inside the window
    this->Record(expiring(u"B"_s, {2025, 5, 1}, taken));      // beyond it
    this->Record(expiring(u"H"_s, {2025, 4, 9}, taken));      // on its last day
    this->Record(expiring(u"I"_s, {2025, 4, 10}, taken));     // a day after
    this->Record(expiring(u"E"_s, {2025, 3, 1}, taken));      // already past
    this->Record(expiring(u"G"_s, {2025, 3, 20}, taken));     // A's day: by number
    this->Record(expiring(u"D"_s, {2025, 3, 12}, u"2025-01-01T10:00:00.000Z"_s));
    this->Record(expiring(u"D"_s, {2026, 3, 12}, taken));     // replaced since
    this->Record(expiring(u"K"_s, {2025, 3, 25}, taken));     // two of one moment: once
    this->Record(expiring(u"K"_s, {2025, 3, 25}, taken));
    TFleetSnapshot unsentDoc = Snapshot(u"C"_s, taken);
    unsentDoc.UnsentDocs = 2;
    unsentDoc.OldestUnsentDoc = Utc(u"2025-02-20T09:00:00.000Z"_s);
    this->Record(unsentDoc);
    TFleetSnapshot both = expiring(u"F"_s, {2025, 3, 15}, taken);
    both.UnsentNotifications = 1;
    both.OldestUnsentNotification = Utc(u"2025-01-01T23:00:00.000Z"_s);
    this->Record(both);

    // Rows are sorted by due date, then by number, so G follows A on the same day. F appears
    // twice, once per reason.
    const TDueRow expected[] = {
        {u"F"_s, oldNotification, {2025, 1, 26}, -43},
        {u"E"_s, expired, {2025, 3, 1}, -9},
        {u"F"_s, expiry, {2025, 3, 15}, 5},
        {u"C"_s, document, {2025, 3, 17}, 7},
        {u"A"_s, expiry, {2025, 3, 20}, 10},
        {u"G"_s, expiry, {2025, 3, 20}, 10},
        {u"K"_s, expiry, {2025, 3, 25}, 15},
        {u"H"_s, expiry, {2025, 4, 9}, 30},
    };
    QList<TFleetDue> due;
    ASSERT_TRUE(this->FHistory.Due(30, now, due)) << this->FHistory.ErrorText().toStdString();
    ASSERT_EQ(due.size(), std::size(expected));
    for (qsizetype i = 0; i < due.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(due.at(i).KktNum, expected[i].KktNum);
        EXPECT_EQ(due.at(i).Reason, expected[i].Reason);
        EXPECT_EQ(due.at(i).DueDate, expected[i].DueDate);
        EXPECT_EQ(due.at(i).DaysLeft, expected[i].DaysLeft);
        // Every row comes from the latest snapshot, so D's January one never shows.
        EXPECT_EQ(due.at(i).TakenAt, Utc(taken));
        EXPECT_EQ(due.at(i).Name, u"Касса "_s + expected[i].KktNum);
    }
}

} // namespace

// A answered again, so it stays answered. B was silent later. C's address was answered by register
// X. D's only attempt predates its snapshot, and E has no attempt. Expected, in number order A to
// E: true, false, false, true, true.
TYPED_TEST(FleetHistoryTest, ALaterRunThatHeardNothingOrAnotherRegisterMarksTheLatestAsSilent)
{
    const auto at = [](const QString &kktNum, const QString &address) {
        TFleetSnapshot snapshot = Snapshot(kktNum, u"2025-03-09T10:00:00.000Z"_s);
        snapshot.Address = address;
        return snapshot;
    };
    // An empty number means no answer, which brings the no-link error text.
    const auto attempt = [](const QString &address, const QString &time, const QString &kktNum) {
        return TFleetAttempt{.Address = address, .At = Utc(time), .Source = u"engineer-pc"_s, .KktNum = kktNum,
                             .Answered = !kktNum.isEmpty(), .Error = kktNum.isEmpty() ? u"Нет связи с ККТ"_s : QString()};
    };
    const QString later = u"2025-03-10T10:00:00.000Z"_s;
    ASSERT_TRUE(this->FHistory.RecordBatch(
        {at(u"A"_s, u"10.0.0.1:1"_s), at(u"B"_s, u"10.0.0.2:1"_s), at(u"C"_s, u"10.0.0.3:1"_s),
         at(u"D"_s, u"10.0.0.4:1"_s), at(u"E"_s, u"10.0.0.5:1"_s)},
        {attempt(u"10.0.0.1:1"_s, later, u"A"_s),                       // answered again
         attempt(u"10.0.0.2:1"_s, later, QString()),                    // silent since
         attempt(u"10.0.0.3:1"_s, later, u"X"_s),                       // another register there
         attempt(u"10.0.0.4:1"_s, u"2025-03-08T10:00:00.000Z"_s, QString())})) // before the snapshot
        << this->FHistory.ErrorText().toStdString();
    // An older attempt never replaces a newer one.
    ASSERT_TRUE(this->FHistory.RecordBatch({}, {attempt(u"10.0.0.2:1"_s, u"2025-03-09T11:00:00.000Z"_s, u"B"_s)}));

    QList<TFleetLatest> latest;
    ASSERT_TRUE(this->FHistory.Latest(latest)) << this->FHistory.ErrorText().toStdString();
    ASSERT_EQ(latest.size(), 5);
    const bool answered[] = {true, false, false, true, true};
    for (qsizetype i = 0; i < latest.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(latest.at(i).Answered, answered[i]);
    }
    EXPECT_EQ(latest.at(1).Error, u"Нет связи с ККТ"_s);
    EXPECT_EQ(latest.at(1).AttemptedAt, Utc(later));
    // Another register answering there marks C silent and names X in the error.
    EXPECT_TRUE(latest.at(2).Error.contains(u"другая ККТ (X)"_s)) << latest.at(2).Error.toStdString();

    // A batch is all or nothing.
    EXPECT_FALSE(this->FHistory.RecordBatch({at(u"F"_s, u"10.0.0.6:1"_s), at(QString(), u"10.0.0.7:1"_s)}, {}));
    EXPECT_TRUE(this->HistoryOf(u"F"_s).isEmpty());
}

TYPED_TEST(FleetHistoryTest, PointsAreEachRegistersSnapshotsSinceADateOldestFirst)
{
    for (const QString &time : {u"2025-03-03T10:00:00.000Z"_s, u"2025-03-01T10:00:00.000Z"_s,
                                u"2025-03-02T10:00:00.000Z"_s})
        this->Record(Snapshot(u"A"_s, time));
    this->Record(Snapshot(u"B"_s, u"2025-02-01T10:00:00.000Z"_s));
    QHash<QString, QList<TFleetPoint>> points;
    ASSERT_TRUE(this->FHistory.Points(Utc(u"2025-03-02T00:00:00.000Z"_s), points));
    EXPECT_EQ(points.keys(), QStringList{u"A"_s});
    ASSERT_EQ(points[u"A"_s].size(), 2);
    EXPECT_EQ(points[u"A"_s].at(0).TakenAt, Utc(u"2025-03-02T10:00:00.000Z"_s));
}
