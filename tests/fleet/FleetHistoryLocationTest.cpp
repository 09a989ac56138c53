/*
 * Tests how a history location string becomes connection settings, and how opening a history
 * refuses what it cannot use. TFleetHistoryLocation::Parse accepts a plain file path, an "sqlite:"
 * prefix or a postgres/postgresql URI. It fills the driver, file path, host, port, user, database
 * and libpq option string, and Shown gives the form used in messages. TFleetHistory::Open runs the
 * same parsing, so its refusals are checked through ErrorText. No refusal may ever echo a password
 * given in the location. The last test covers a folder that cannot be created, a socket folder
 * with no server, and Record on a closed history.
 */
#include "fleet/FleetHistory.h"
#include "fleet/FleetHistoryLocation.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// One expected parse result. An empty string or a Port of -1 means the part was not given.
struct TLocationCase
{
    const char *Location;
    const char *Driver;
    const char *FilePath;
    const char *Host;
    int Port;
    const char *User;
    const char *Database;
};

TEST(FleetHistoryLocation, ReadsFilesAndPostgresUris)
{
    // Shows that a percent-encoded host becomes a socket folder path, and that host and port may
    // come from the query. An IPv6 literal loses its brackets, and a bare host leaves user and
    // database empty.
    const TLocationCase cases[] = {
        {"/var/lib/zorv/h.sqlite", "QSQLITE", "/var/lib/zorv/h.sqlite", "", -1, "", ""},
        {"sqlite:relative/h.db", "QSQLITE", "relative/h.db", "", -1, "", ""},
        {"postgresql://fleet@db.example:5433/zorv", "QPSQL", "", "db.example", 5433, "fleet", "zorv"},
        {"postgres://fleet@%2Ftmp%2Fpg-1/zorv", "QPSQL", "", "/tmp/pg-1", -1, "fleet", "zorv"},
        {"postgresql://fleet@/zorv?host=/run/postgresql&port=5434", "QPSQL", "", "/run/postgresql", 5434, "fleet",
         "zorv"},
        {"postgresql://fleet@[::1]:5432/zorv", "QPSQL", "", "::1", 5432, "fleet", "zorv"},
        {"postgresql://localhost", "QPSQL", "", "localhost", -1, "", ""},
    };
    for (const TLocationCase &c : cases) {
        SCOPED_TRACE(c.Location);
        TFleetHistoryLocation parsed;
        QString error;
        // Parse returns false and fills error when it refuses. The error is printed so a failing
        // case says why.
        ASSERT_TRUE(TFleetHistoryLocation::Parse(QString::fromUtf8(c.Location), parsed, error)) << error.toStdString();
        EXPECT_EQ(parsed.Driver, QString::fromUtf8(c.Driver));
        EXPECT_EQ(parsed.FilePath, QString::fromUtf8(c.FilePath));
        EXPECT_EQ(parsed.Host, QString::fromUtf8(c.Host));
        EXPECT_EQ(parsed.Port, c.Port);
        EXPECT_EQ(parsed.User, QString::fromUtf8(c.User));
        EXPECT_EQ(parsed.Database, QString::fromUtf8(c.Database));
    }
}

// When the URI gives no connect_timeout, 10 is put first and other options follow, joined by ';'.
// A given timeout replaces the default.
TEST(FleetHistoryLocation, BuildsTheConnectOptionsItselfAndBoundsTheConnectWait)
{
    TFleetHistoryLocation parsed;
    QString error;
    ASSERT_TRUE(TFleetHistoryLocation::Parse(u"postgresql://fleet@db/zorv?sslmode=require"_s, parsed, error));
    EXPECT_EQ(parsed.Options, u"connect_timeout=10;sslmode=require"_s);
    ASSERT_TRUE(TFleetHistoryLocation::Parse(u"postgresql://fleet@db/zorv?connect_timeout=3"_s, parsed, error));
    EXPECT_EQ(parsed.Options, u"connect_timeout=3"_s);
    // Shown keeps only scheme, user and host; the database and query are left out.
    EXPECT_EQ(parsed.Shown(), u"postgresql://fleet@db"_s);
}

TEST(FleetHistoryLocation, RefusesWhatItCannotUse)
{
    // Each case pairs a refused location with a phrase its message must contain.
    const struct
    {
        QString Location;
        QString Message;
    } cases[] = {
        {u"postgresql://fleet:Secret42@db/zorv"_s, u"~/.pgpass"_s},
        {u"postgresql://fleet@db/zorv?password=Secret42"_s, u"PGPASSWORD"_s},
        {u"postgresql://fleet@db:port/zorv"_s, u"Неверное значение port"_s},
        {u"sqlite:"_s, u"Не указан файл"_s},
        // libpq keywords smuggled into a value, or a key nobody documented
        {u"postgresql://fleet@db/zorv?sslmode=disable%20host=127.0.0.2%20password=Secret42"_s,
         u"Неверное значение sslmode"_s},
        {u"postgresql://fleet@db/zorv?sslmode=disable;password=Secret42"_s, u"Неверное значение sslmode"_s},
        {u"postgresql://fleet@db/zorv?connect_timeout=3%20password=Secret42"_s, u"Неверное значение connect_timeout"_s},
        {u"postgresql://fleet@db/zorv?host=db%20password=Secret42"_s, u"Неверное значение host"_s},
        {u"postgresql://fleet@db/zorv?dbname=z'%20password='Secret42"_s, u"Неверное значение dbname"_s},
        {u"postgresql://fleet@db/zorv%5C%20password=Secret42"_s, u"Неверное значение dbname"_s},
        {u"postgresql://fleet%20password=Secret42@db/zorv"_s, u"Неверное значение user"_s},
        {u"postgresql://fleet@db/zorv?options=-c%20x%3DSecret42"_s, u"Неизвестный параметр"_s},
        {u"postgresql://fleet@db/zorv?passfile=/tmp/Secret42"_s, u"Неизвестный параметр"_s},
    };
    // Open must fail and leave the history closed. Its message must name the cause and never
    // repeat the password value from the location.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Location.toStdString());
        TFleetHistory history;
        EXPECT_FALSE(history.Open(c.Location));
        EXPECT_FALSE(history.IsOpen());
        EXPECT_TRUE(history.ErrorText().contains(c.Message)) << history.ErrorText().toStdString();
        EXPECT_FALSE(history.ErrorText().contains(u"Secret42"_s)) << history.ErrorText().toStdString();
    }
}

TEST(FleetHistoryOpen, SaysWhyALocationCannotBeOpened)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A plain file sits where a folder is needed, so creating "file/sub" must fail.
    QFile blocker(folder.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TFleetHistory history;
    EXPECT_FALSE(history.Open(folder.filePath(u"file/sub/history.sqlite"_s)));
    EXPECT_TRUE(history.ErrorText().startsWith(u"Не удается создать папку"_s)) << history.ErrorText().toStdString();

    // A socket folder where no server listens: libpq's own words follow.
    const QString nowhere = u"postgresql://fleet@%1/zorv"_s.arg(
        QString::fromLatin1(QUrl::toPercentEncoding(folder.path())));
    EXPECT_FALSE(history.Open(nowhere));
    // Nothing after the host is repeated.
    const QString prefix = u"Не удается открыть базу истории postgresql://fleet@%1: "_s.arg(folder.path());
    // The prefix shows the host decoded and stops after it, followed by libpq's text.
    EXPECT_TRUE(history.ErrorText().startsWith(prefix)) << history.ErrorText().toStdString();
    EXPECT_TRUE(history.ErrorText().contains(u".s.PGSQL"_s)) << history.ErrorText().toStdString();

    // After a failed Open, Record refuses with its own message instead of libpq's last error.
    EXPECT_FALSE(history.Record({.KktNum = u"0001"_s, .TakenAt = QDateTime::currentDateTimeUtc()}));
    EXPECT_EQ(history.ErrorText(), u"База истории не открыта"_s);
}

} // namespace
