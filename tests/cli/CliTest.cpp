#include "CliFleet.h"
#include "LoopbackRegisters.h"
#include "PgThrowaway.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// A member of nested objects: At(line, "data/fn/number").
QJsonValue At(const QJsonObject &object, const char *path)
{
    QJsonValue value = object;
    for (const QString &key : QString::fromLatin1(path).split(u'/'))
        value = value.toObject().value(key);
    return value;
}

QJsonObject ReadJsonFile(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QJsonDocument::fromJson(file.readAll()).object();
}

void WriteJsonFile(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
}

class CliTest : public ::testing::Test
{
protected:
    TCliFleet Fleet;
};

} // namespace

TEST_F(CliTest, StatusOfTheWholeListGivesOneObjectPerRegisterAndTheRightFailures)
{
    Fleet.AddRegister();
    Fleet.AddRegister();
    Fleet.AddWrongPasswordRegister();
    Fleet.AddStoppedRegister();
    Fleet.WriteSettings();

    const TCliOutput output = Fleet.Run({"status", "--all", "--json", "--jobs", "3"});
    EXPECT_EQ(output.ExitCode, 1) << output.Err.toStdString();
    const QList<QJsonObject> lines = output.JsonLines();
    ASSERT_EQ(lines.size(), 4) << output.Out.toStdString();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i]["number"].toInt(), i + 1);
        EXPECT_EQ(lines[i]["name"].toString(), QStringLiteral("Касса %1").arg(i + 1));
    }
    EXPECT_TRUE(lines[0]["ok"].toBool());
    EXPECT_EQ(lines[0]["kktNum"].toString(), TCliFleet::KktNum(1));
    EXPECT_EQ(At(lines[0], "data/fn/number").toString(), QStringLiteral("7380440800123456"));
    EXPECT_TRUE(lines[1]["ok"].toBool());
    EXPECT_EQ(lines[1]["kktNum"].toString(), TCliFleet::KktNum(2));
    // The register's own code and text for the wrong password; -1 for the
    // register that is not there.
    EXPECT_FALSE(lines[2]["ok"].toBool());
    EXPECT_GT(lines[2]["errorCode"].toInt(), 0);
    EXPECT_FALSE(lines[2]["errorMessage"].toString().isEmpty());
    EXPECT_FALSE(lines[3]["ok"].toBool());
    EXPECT_EQ(lines[3]["errorCode"].toInt(), -1);
    EXPECT_TRUE(lines[3]["errorMessage"].toString().startsWith(QStringLiteral("Нет связи с ККТ")));
    // No password ever reaches the output, nor stays readable in the settings.
    for (const QString &text : {output.Out, output.Err})
        EXPECT_FALSE(text.contains(TCliFleet::Password));
    QFile settings(Fleet.SettingsFile());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(TCliFleet::Password.toUtf8()));
}

TEST_F(CliTest, ExitCodesTellSuccessFailureAndBadUsage)
{
    Fleet.AddRegister();
    Fleet.AddStoppedRegister();
    Fleet.WriteSettings();
    const struct
    {
        QStringList Arguments;
        int ExitCode;
        const char *ErrorHas;
    } cases[] = {
        {{"status", "--kkt", "1"}, 0, ""},
        {{"info", "--kkt", "Касса 1"}, 0, ""},
        {{"status", "--kkt", "2"}, 1, ""},
        {{"status", "--kkt", "7"}, 2, "Нет ККТ с номером 7"},
        {{"status", "--kkt", "Касса 9"}, 2, "Нет ККТ \"Касса 9\""},
        {{"status"}, 2, "Не указана ККТ"},
        {{"status", "1"}, 2, "лишний аргумент \"1\""},
        {{"status", "--kkt", "1", "--jobs", "0"}, 2, "--jobs"},
        {{"time", "--kkt", "1"}, 2, "--show"},
        {{"shift", "reopen", "--kkt", "1"}, 2, "open | close | status"},
        {{"report", "doc", "x", "--kkt", "1"}, 2, "report doc"},
        {{"config", "export", Fleet.Path("a.json"), "--all"}, 2, "одной ККТ"},
        {{"firmware", Fleet.Path("other.bin"), "--kkt", "1"}, 2, "740RU300.bin"},
        {{"status", "--kkt", "1", "--no-such-option"}, 2, "no-such-option"},
        {{"frobnicate"}, 2, "неизвестная команда"},
        {{"status", "--help"}, 0, ""},
        {{"--help"}, 0, ""},
    };
    for (const auto &c : cases) {
        const TCliOutput output = Fleet.Run(c.Arguments);
        EXPECT_EQ(output.ExitCode, c.ExitCode) << c.Arguments.join(' ').toStdString() << "\n" << output.Err.toStdString();
        EXPECT_TRUE(output.Err.contains(QString::fromUtf8(c.ErrorHas)))
            << c.Arguments.join(' ').toStdString() << "\n" << output.Err.toStdString();
    }
}

TEST_F(CliTest, ARegisterByAddressTakesItsCredentialsFromAFile)
{
    TEmulatorHost &host = Fleet.AddRegister();
    Fleet.WriteSettings();
    QFile password(Fleet.Path("pass.txt"));
    ASSERT_TRUE(password.open(QIODevice::WriteOnly));
    password.write(TCliFleet::Password.toUtf8() + "\n");
    password.close();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(host.Port());

    const TCliOutput listed = Fleet.Run({"info", "--kkt", address, "--json"});
    EXPECT_EQ(listed.ExitCode, 0) << listed.Out.toStdString();
    const TCliOutput given =
        Fleet.Run({"info", "--kkt", address, "--login", "admin", "--password-file", password.fileName(), "--json"});
    EXPECT_EQ(given.ExitCode, 0) << given.Out.toStdString();
    ASSERT_EQ(given.JsonLines().size(), 1);
    EXPECT_EQ(given.JsonLines()[0]["kktNum"].toString(), TCliFleet::KktNum(1));
    const TCliOutput missing = Fleet.Run({"info", "--kkt", address, "--password-file", Fleet.Path("none.txt")});
    EXPECT_EQ(missing.ExitCode, 2);
}

TEST_F(CliTest, AConfigurationExportedAndImportedIntoAnotherRegisterExportsEqualUnknownMembersKept)
{
    TEmulatorHost &source = Fleet.AddRegister();
    Fleet.AddRegister();
    Fleet.WriteSettings();
    Q_UNUSED(source);
    const QString first = Fleet.Path("first.json");
    ASSERT_EQ(Fleet.Run({"config", "export", first, "--kkt", "1"}).ExitCode, 0);
    EXPECT_EQ(QFile::permissions(first) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    QJsonObject exported = ReadJsonFile(first);
    for (const char *section : {"headers", "net", "ofd", "options", "servers", "users"})
        EXPECT_TRUE(exported[section].isObject()) << section;
    // A value of the source's own and a member no register knows yet.
    QJsonObject ofd = exported["ofd"].toObject();
    ofd["futureMember"] = QJsonObject{{"level", 3}};
    exported["ofd"] = ofd;
    QJsonObject headers = exported["headers"].toObject();
    for (auto member = headers.begin(); member != headers.end(); ++member)
        if (member.value().isString())
            member.value() = QStringLiteral("Магазин №2");
    exported["headers"] = headers;
    WriteJsonFile(first, exported);

    const TCliOutput imported = Fleet.Run({"config", "import", first, "--kkt", "2", "--json"});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Out.toStdString();
    EXPECT_EQ(At(imported.JsonLines()[0], "data/written").toArray().size(), 6);
    EXPECT_TRUE(At(imported.JsonLines()[0], "data/restartNeeded").toBool());

    const QString second = Fleet.Path("second.json");
    ASSERT_EQ(Fleet.Run({"config", "export", second, "--kkt", "2"}).ExitCode, 0);
    EXPECT_EQ(ReadJsonFile(second), exported);
    EXPECT_EQ(ReadJsonFile(second)["headers"], headers);
}

TEST_F(CliTest, AnImportOfOneSectionWritesOnlyItAndABadFileWritesNothing)
{
    Fleet.AddRegister();
    Fleet.WriteSettings();
    const QString before = Fleet.Path("before.json");
    ASSERT_EQ(Fleet.Run({"config", "export", before, "--kkt", "1"}).ExitCode, 0);
    QJsonObject headers = ReadJsonFile(before)["headers"].toObject();
    ASSERT_FALSE(headers.isEmpty());

    const QString bad = Fleet.Path("bad.json");
    WriteJsonFile(bad, QJsonObject{{"headers", headers}, {"printer", QJsonObject{}}});
    const TCliOutput refused = Fleet.Run({"config", "import", bad, "--kkt", "1"});
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_TRUE(refused.Out.contains(QStringLiteral("неизвестный раздел \"printer\""))) << refused.Out.toStdString();

    const QString one = Fleet.Path("one.json");
    WriteJsonFile(one, QJsonObject{{"headers", headers}});
    const TCliOutput written = Fleet.Run({"config", "import", one, "--kkt", "1", "--json"});
    ASSERT_EQ(written.ExitCode, 0) << written.Out.toStdString();
    EXPECT_EQ(At(written.JsonLines()[0], "data/written").toArray(), QJsonArray{"headers"});
    const QString after = Fleet.Path("after.json");
    ASSERT_EQ(Fleet.Run({"config", "export", after, "--kkt", "1"}).ExitCode, 0);
    EXPECT_EQ(ReadJsonFile(after), ReadJsonFile(before));
}

TEST_F(CliTest, TheClockIsSetToThisComputersTime)
{
    TEmulatorHost &host = Fleet.AddRegister();
    Fleet.WriteSettings();
    host.WithState([](TRegisterState &state) { state.ClockOffsetSecs = -3 * 3600; });
    const auto difference = [&] {
        const TCliOutput shown = Fleet.Run({"time", "--show", "--kkt", "1", "--json"});
        EXPECT_EQ(shown.ExitCode, 0) << shown.Out.toStdString();
        return At(shown.JsonLines().value(0), "data/differenceSeconds").toInteger();
    };
    EXPECT_LT(difference(), -3 * 3600 + 5);
    ASSERT_EQ(Fleet.Run({"time", "--set-now", "--kkt", "1"}).ExitCode, 0);
    EXPECT_LE(qAbs(difference()), 2);
}

TEST_F(CliTest, AShiftOpensOnceAndClosesWithItsDocumentAsText)
{
    Fleet.AddRegister();
    Fleet.WriteSettings();
    const TCliOutput opened = Fleet.Run({"shift", "open", "--kkt", "1", "--json"});
    ASSERT_EQ(opened.ExitCode, 0) << opened.Out.toStdString();
    const int number = At(opened.JsonLines()[0], "data/shift").toInt();
    EXPECT_GT(number, 0);
    EXPECT_TRUE(At(opened.JsonLines()[0], "data/document").toString().contains(QStringLiteral("ОТКРЫТИИ СМЕНЫ")));

    const TCliOutput again = Fleet.Run({"shift", "open", "--kkt", "1"});
    EXPECT_EQ(again.ExitCode, 1);
    EXPECT_TRUE(again.Out.contains(QStringLiteral("Смена уже открыта"))) << again.Out.toStdString();

    const TCliOutput status = Fleet.Run({"shift", "status", "--kkt", "1", "--json"});
    EXPECT_TRUE(At(status.JsonLines()[0], "data/open").toBool());
    const TCliOutput closed = Fleet.Run({"shift", "close", "--kkt", "1"});
    EXPECT_EQ(closed.ExitCode, 0) << closed.Out.toStdString();
    EXPECT_TRUE(closed.Out.contains(QStringLiteral("Смена закрыта, номер %1").arg(number)));
}

namespace {

// The history on SQLite (named by the settings, "--db" alone) and on a
// PostgreSQL server of the test's own.
class CliHistoryTest : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        if (QString::fromLatin1(GetParam()) == u"sqlite") {
            Extra = QStringLiteral("[Fleet]\nDatabase=") + Fleet.Path("history.sqlite") + u'\n';
            Db = {QStringLiteral("--db")};
            return;
        }
        if (TPgThrowaway::FindBinDir().isEmpty())
            GTEST_SKIP() << "PostgreSQL is not installed";
        ASSERT_TRUE(Server.Start()) << Server.ErrorText().toStdString();
        QString uri;
        ASSERT_TRUE(Server.CreateDatabase(QStringLiteral("fleet"), uri)) << Server.ErrorText().toStdString();
        Db = {QStringLiteral("--db"), uri};
    }

    TCliOutput Run(QStringList arguments) const { return Fleet.Run(arguments << Db); }

    TCliFleet Fleet;
    TPgThrowaway Server;
    QString Extra;
    QStringList Db;
};

} // namespace

TEST_P(CliHistoryTest, WhatHealthSawIsDueFromTheHistoryAlsoWhenTheRegisterIsOff)
{
    const QDate today = QDate::currentDate();
    TEmulatorHost &soon = Fleet.AddRegister();
    soon.WithState([&](TRegisterState &state) { state.FiscalDrive.ExpiryDate = TDateTime::FromDate(today.addDays(10)); });
    TEmulatorHost &later = Fleet.AddRegister();
    later.WithState([&](TRegisterState &state) { state.FiscalDrive.ExpiryDate = TDateTime::FromDate(today.addDays(400)); });
    Fleet.WriteSettings(Extra);

    const TCliOutput health = Run({"health", "--all", "--json"});
    ASSERT_EQ(health.ExitCode, 0) << health.Out.toStdString() << health.Err.toStdString();
    EXPECT_EQ(At(health.JsonLines()[0], "data/worst").toString(), QStringLiteral("ошибка"));
    soon.Stop();

    const TCliOutput due = Run({"due", "--days", "30", "--json"});
    ASSERT_EQ(due.ExitCode, 0) << due.Err.toStdString();
    QStringList expiring;
    QStringList unsent;
    for (const QJsonObject &line : due.JsonLines()) {
        if (line["reason"].toString().contains(QStringLiteral("срок действия ФН"))) {
            expiring.append(line["kktNum"].toString());
            EXPECT_EQ(line["daysLeft"].toInt(), 10);
            EXPECT_EQ(line["date"].toString(), today.addDays(10).toString(Qt::ISODate));
        } else {
            unsent.append(line["kktNum"].toString());
            EXPECT_LT(line["daysLeft"].toInt(), 0); // the stand-in's unsent documents are a year old
        }
        EXPECT_FALSE(line["snapshotTakenAt"].toString().isEmpty());
    }
    EXPECT_EQ(expiring, QStringList{TCliFleet::KktNum(1)});
    EXPECT_EQ(unsent.size(), 2);

    const TCliOutput table = Run({"due", "--days", "30"});
    EXPECT_TRUE(table.Out.contains(QStringLiteral("Касса 1"))) << table.Out.toStdString();
    const TCliOutput history = Run({"history", "--kkt", "1", "--json"});
    ASSERT_EQ(history.ExitCode, 0) << history.Err.toStdString();
    ASSERT_EQ(history.JsonLines().size(), 1);
    EXPECT_EQ(history.JsonLines()[0]["kind"].toString(), QStringLiteral("health"));
    EXPECT_EQ(history.JsonLines()[0]["kktNum"].toString(), TCliFleet::KktNum(1));
}

TEST_P(CliHistoryTest, AStatusOfAFailingRegisterIsNotRecordedAndNoPasswordIsStored)
{
    Fleet.AddRegister();
    Fleet.AddStoppedRegister();
    Fleet.WriteSettings(Extra);
    EXPECT_EQ(Run({"status", "--all"}).ExitCode, 1);
    EXPECT_EQ(Run({"history", "--kkt", TCliFleet::KktNum(1), "--json"}).JsonLines().size(), 1);
    const TCliOutput none = Run({"history", "--kkt", "2"});
    EXPECT_EQ(none.ExitCode, 1);
    EXPECT_TRUE(none.Err.contains(QStringLiteral("нет записей"))) << none.Err.toStdString();
    if (QString::fromLatin1(GetParam()) == u"sqlite") {
        QFile database(Fleet.Path("history.sqlite"));
        ASSERT_TRUE(database.open(QIODevice::ReadOnly));
        EXPECT_FALSE(database.readAll().contains(TCliFleet::Password.toUtf8()));
    }
}

INSTANTIATE_TEST_SUITE_P(Databases, CliHistoryTest, ::testing::Values("sqlite", "postgresql"));

TEST_F(CliTest, AHistoryThatCannotBeOpenedIsNamedWithTheDriversMessage)
{
    Fleet.AddRegister();
    Fleet.WriteSettings();
    const TCliOutput output = Fleet.Run({"status", "--kkt", "1", "--db", "/proc/no/such/folder/h.sqlite"});
    EXPECT_EQ(output.ExitCode, 1);
    EXPECT_TRUE(output.Err.contains(QStringLiteral("/proc/no/such/folder"))) << output.Err.toStdString();
    EXPECT_TRUE(output.Out.isEmpty()); // nothing was asked of the register
    QFile notADatabase(Fleet.Path("notes.sqlite"));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write(QByteArray(4096, 'x'));
    notADatabase.close();
    const TCliOutput driver = Fleet.Run({"due", "--db", notADatabase.fileName()});
    EXPECT_EQ(driver.ExitCode, 1);
    EXPECT_TRUE(driver.Err.contains(QStringLiteral("not a database"))) << driver.Err.toStdString();
    const TCliOutput withPassword =
        Fleet.Run({"due", "--db", "postgresql://fleet:Sekret-7341@127.0.0.1/fleet"});
    EXPECT_EQ(withPassword.ExitCode, 1);
    EXPECT_FALSE(withPassword.Err.contains(TCliFleet::Password)) << withPassword.Err.toStdString();
}

TEST_F(CliTest, AShiftWhoseAnswerWasLostIsFollowedByWhatTheRegisterSaysAndNotSentAgain)
{
    TEmulatorHost &host = Fleet.AddRegister();
    Fleet.WriteSettings();
    const struct
    {
        TDropMoment Moment;
        const char *Line;
    } cases[] = {
        {dmAfterPerforming, "Смена № 43 открыта"},
        {dmBeforePerforming, "Смена не открыта"},
    };
    for (const auto &c : cases) {
        host.WithState([](TRegisterState &state) { state.Shift.IsOpen = false; });
        host.Faults().ClearTraffic();
        host.Faults().DropConnection({.Command = QStringLiteral("OpenShift"), .Moment = c.Moment});
        const TCliOutput output = Fleet.Run({"shift", "open", "--kkt", "1", "--json"});
        EXPECT_EQ(output.ExitCode, 1);
        ASSERT_EQ(output.JsonLines().size(), 1) << output.Out.toStdString();
        EXPECT_EQ(output.JsonLines()[0]["errorCode"].toInt(), -1);
        EXPECT_TRUE(output.JsonLines()[0]["outcome"].toString().contains(QString::fromUtf8(c.Line)))
            << output.Out.toStdString();
        EXPECT_EQ(host.Faults().Commands().count(QStringLiteral("OpenShift")), 1);
    }
}

// Success is another version after the restart, a whole image its bytes
// read back: never the lack of an error, nor a name and a size.
TEST_F(CliTest, FirmwareClaimsOnlyWhatTheRegisterShows)
{
    TEmulatorHost &host = Fleet.AddRegister();
    Fleet.WriteSettings();
    QFile image(Fleet.Path("740RU300.bin"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray(300 * 1024, 'F'));
    image.close();

    // The restart request lost before the register acted on it.
    host.Faults().DropConnection({.Command = QStringLiteral("ResetKkt"), .Moment = dmBeforePerforming});
    const TCliOutput kept = Fleet.Run({"firmware", image.fileName(), "--kkt", "1", "--json"});
    EXPECT_EQ(kept.ExitCode, 1) << kept.Out.toStdString();
    ASSERT_EQ(kept.JsonLines().size(), 1) << kept.Out.toStdString();
    EXPECT_FALSE(kept.JsonLines()[0]["ok"].toBool());
    EXPECT_TRUE(kept.JsonLines()[0]["errorMessage"].toString().contains(
        QStringLiteral("ПО ККТ не обновлено: ККТ по-прежнему работает с прежней версией ПО 4.3.126")))
        << kept.Out.toStdString();

    // The write lost before the register took it, an earlier image of the
    // same name and size there.
    host.WithState([](TRegisterState &state) {
        state.Files.Write(QStringLiteral("/ext/bin/740RU300.bin"), QByteArray(300 * 1024, 'E'));
    });
    host.Faults().ClearTraffic();
    host.Faults().DropConnection({.Command = QStringLiteral("WriteFile"), .Moment = dmBeforePerforming});
    const TCliOutput lost = Fleet.Run({"firmware", image.fileName(), "--kkt", "1", "--json"});
    EXPECT_EQ(lost.ExitCode, 1) << lost.Out.toStdString();
    ASSERT_EQ(lost.JsonLines().size(), 1) << lost.Out.toStdString();
    EXPECT_TRUE(lost.JsonLines()[0]["outcome"].toString().startsWith(
        QStringLiteral("Файл прошивки не записан в ККТ: ПО не обновлялось")))
        << lost.Out.toStdString();
    EXPECT_EQ(host.Faults().Commands().count(QStringLiteral("WriteFile")), 1);
    EXPECT_EQ(host.Faults().Commands().count(QStringLiteral("ResetKkt")), 0);
}

TEST_F(CliTest, DiscoverFindsTheRegistersOfANetworkInAddressOrder)
{
    TLoopbackRegisters registers;
    registers.Add(7);
    registers.Add(3);
    Fleet.WriteSettings();
    const TCliOutput output =
        Fleet.Run({"discover", "127.0.0.0/24", "--port", QString::number(registers.Port()), "--json"});
    ASSERT_EQ(output.ExitCode, 0) << output.Err.toStdString();
    const QList<QJsonObject> lines = output.JsonLines();
    ASSERT_EQ(lines.size(), 2) << output.Out.toStdString();
    EXPECT_EQ(lines[0]["address"].toString(), QStringLiteral("127.0.0.3:%1").arg(registers.Port()));
    EXPECT_TRUE(lines[0]["description"].toString().contains(TLoopbackRegisters::KktNum(3)));
    EXPECT_EQ(lines[1]["address"].toString(), QStringLiteral("127.0.0.7:%1").arg(registers.Port()));
    EXPECT_EQ(Fleet.Run({"discover", "127.0.0.0/8"}).ExitCode, 2); // wider than /16: refused before any attempt
}

// The search contacts exactly the hosts of the network asked, so the login
// and the passwords go to no host the user did not name.
TEST_F(CliTest, DiscoverTouchesExactlyTheHostsOfTheNetworkAsked)
{
    TLoopbackRegisters registers;
    const QList<int> present{3, 4, 5, 6, 7, 8, 9};
    for (const int host : present)
        registers.Add(host);
    Fleet.WriteSettings();
    const struct
    {
        const char *Network;
        QList<int> Touched;
    } cases[] = {
        {"127.0.0.5/32", {5}},
        {"127.0.0.4/31", {4, 5}},
        {"127.0.0.4/30", {5, 6}}, // not the network's own address, not its broadcast
        {"127.0.0.0/29", {3, 4, 5, 6}},
        {"127.0.0.9/29", {9}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Network);
        QMap<int, int> before;
        for (const int host : present)
            before[host] = registers.Host(host).Faults().ConnectionCount();
        const TCliOutput output =
            Fleet.Run({"discover", c.Network, "--port", QString::number(registers.Port()), "--json"});
        ASSERT_EQ(output.ExitCode, 0) << output.Err.toStdString();
        QList<int> touched;
        for (const int host : present)
            if (registers.Host(host).Faults().ConnectionCount() > before[host])
                touched.append(host);
        EXPECT_EQ(touched, c.Touched);
        QStringList found;
        for (const QJsonObject &line : output.JsonLines())
            found.append(line["address"].toString());
        QStringList expected;
        for (const int host : c.Touched)
            expected.append(QStringLiteral("127.0.0.%1:%2").arg(host).arg(registers.Port()));
        EXPECT_EQ(found, expected) << output.Out.toStdString();
    }
}

TEST_F(CliTest, FirmwareIsWrittenAndTheVersionReadOnceTheRegistersAreBack)
{
    Fleet.AddRegister();
    Fleet.AddRegister();
    Fleet.WriteSettings();
    QFile image(Fleet.Path("740RU300.bin"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.write(QByteArray(300 * 1024, 'F'));
    image.close();

    const TCliOutput output = Fleet.Run({"firmware", image.fileName(), "--all", "--json"});
    ASSERT_EQ(output.ExitCode, 0) << output.Out.toStdString();
    for (const QJsonObject &line : output.JsonLines())
        EXPECT_EQ(At(line, "data/programVer").toString(), QStringLiteral("4.3.127")) << output.Out.toStdString();
}
