/*
 * Runs the command-line tool against emulated registers to check how it treats paths named on its
 * command line or in a register's answer, and a history address with extra keywords in it.
 * ReadAll, WriteAll and MakeFifo prepare files, and the fixture's Exported runs a config export
 * and returns one section. The tests expect exit code 2 when an input is refused before any
 * register is asked, and 1 when an operation on a register fails. They then check that no file
 * outside the intended place was created or changed.
 */
#include "CliFleet.h"

#include "protocol/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <sys/stat.h>

// What zorv740-cli reads and writes beside the registers: files and folders
// named on its command line or by a register's answer, and the history's
// address.
namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void MakeFifo(const QString &path)
{
    // A named pipe with no writer: opening it for reading blocks, so the tool must refuse it
    // before reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

class CliInputsTest : public ::testing::Test
{
protected:
    // The register's current section as the export gives it.
    QJsonObject Exported(const QString &name)
    {
        // Each call overwrites current.json; a missing section comes back as an empty object.
        const QString file = Fleet.Path(QStringLiteral("current.json"));
        EXPECT_EQ(Fleet.Run({"config", "export", file, "--kkt", "1"}).ExitCode, 0);
        return QJsonDocument::fromJson(ReadAll(file)).object()[name].toObject();
    }

    TCliFleet Fleet;
};

} // namespace

TEST_F(CliInputsTest, CrptReportsOfSeveralRegistersStayInsideTheFolderAndReplaceNoOtherFile)
{
    const QString reports = Fleet.Path(QStringLiteral("reports"));
    const QString elsewhere = Fleet.Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(reports));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString linked = QStringLiteral("07400000000003");
    // The folder named like register 3's factory number is a symbolic link to a folder outside
    // reports.
    ASSERT_TRUE(QFile::link(elsewhere, QDir(reports).filePath(linked)));
    const QString honest = QStringLiteral("07400000000004");
    ASSERT_TRUE(QDir().mkpath(QDir(reports).filePath(honest)));
    const QString keys = QDir(reports).filePath(honest + QStringLiteral("/authorized_keys"));
    // This file already holds the name the report will ask for, inside the real folder of register
    // 4.
    WriteAll(keys, "ssh-ed25519 AAAAC3Nza engineer\n");

    // The factory numbers the registers report, each with two notifications.
    const QString numbers[] = {QStringLiteral("../escaped"), Fleet.Path(QStringLiteral("absolute")), linked, honest};
    // Registers join in this order, so the JSON lines come back as: the relative path leaving the
    // folder, the absolute path, the linked folder, then the real folder.
    for (const QString &number : numbers) {
        TEmulatorHost &host = Fleet.AddRegister();
        host.Settings().SetCrptReportName("authorized_keys");
        host.WithState([&](TRegisterState &state) {
            state.Identity.KktNum = number;
            // Marks the latest registration offline; Registrations must not be empty for last().
            TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
            const TDateTime sold = state.NowDateTime();
            state.FiscalDrive.Notifications = {{1, sold, "0104600000000000215ABC", 1, 10000},
                                               {2, sold, "0104600000000001215DEF", 1, 10000}};
            state.FiscalDrive.LastNotificationNum = 2;
        });
    }
    Fleet.WriteSettings();

    const TCliOutput output = Fleet.Run({"crpt", reports, "--all", "--json"});
    // A failed register makes the whole run exit 1, while the remaining registers are still
    // handled.
    EXPECT_EQ(output.ExitCode, 1) << output.Err.toStdString();
    const QList<QJsonObject> lines = output.JsonLines();
    ASSERT_EQ(lines.size(), 4) << output.Out.toStdString();
    // The relative and absolute numbers are refused as not made only of digits, and the linked one
    // as leading outside the folder.
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(lines[i]["errorMessage"].toString().contains(QStringLiteral("не из одних цифр")))
            << output.Out.toStdString();
    EXPECT_TRUE(lines[2]["errorMessage"].toString().contains(QStringLiteral("за пределы папки")))
        << output.Out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Fleet.Path(QStringLiteral("escaped"))));
    EXPECT_FALSE(QFileInfo::exists(Fleet.Path(QStringLiteral("absolute"))));
    EXPECT_TRUE(QDir(elsewhere).isEmpty());

    // The honest register's report takes a free name beside the keys.
    ASSERT_TRUE(lines[3]["ok"].toBool()) << output.Out.toStdString();
    // The existing file is kept, so the report is saved under its name with " (2)" added.
    const QString saved = QDir(reports).filePath(honest + QStringLiteral("/authorized_keys (2)"));
    EXPECT_EQ(lines[3]["data"].toObject()["file"].toString(), saved);
    // The report begins with its name and a zero byte, 16 bytes in all.
    EXPECT_TRUE(ReadAll(saved).startsWith(QByteArray("authorized_keys\0", 16)));
    EXPECT_EQ(ReadAll(keys), "ssh-ed25519 AAAAC3Nza engineer\n");
}

TEST_F(CliInputsTest, AnImportWhoseAnswerWasLostIsJudgedOnEveryMemberWrittenKnownOrNot)
{
    TEmulatorHost &host = Fleet.AddRegister();
    Fleet.WriteSettings();
    // Reads the current ofd and net sections through an export.
    QJsonObject ofd = Exported(QStringLiteral("ofd"));
    QJsonObject net = Exported(QStringLiteral("net"));
    // The register holds 3 and 1500, unlike the file's 9 and 9000, so the file's values differ
    // from what the register already has.
    ASSERT_EQ(ofd["ofd"].toObject()["retryCount"].toInt(), 3);
    ASSERT_EQ(net["netcfg"].toObject()["eth"].toObject()["mtu"].toInt(), 1500);

    // Members the program does not know, and nothing else.
    const QString file = Fleet.Path(QStringLiteral("unknown.json"));
    WriteAll(file, R"({"ofd":{"ofd":{"retryCount":9}},"net":{"netcfg":{"eth":{"mtu":9000}}}})");
    const struct
    {
        TDropMoment Moment;
        const char *Line;
    } cases[] = {
        {dmBeforePerforming, "Настройки не записаны"},
        {dmAfterPerforming, "Настройки записаны"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Line);
        // Arms a dropped connection at the WriteFile command for this run, before or after the
        // register carries it out.
        host.Faults().DropConnection({.Command = QStringLiteral("WriteFile"), .Moment = c.Moment});
        const TCliOutput output = Fleet.Run({"config", "import", file, "--kkt", "1", "--json"});
        EXPECT_EQ(output.ExitCode, 1);
        ASSERT_EQ(output.JsonLines().size(), 1) << output.Out.toStdString();
        // The outcome line must say the settings were not written when the drop comes first, and
        // written when it comes after, with exit code 1 either way.
        EXPECT_TRUE(output.JsonLines()[0]["outcome"].toString().startsWith(QString::fromUtf8(c.Line)))
            << output.Out.toStdString();
    }
}

TEST_F(CliInputsTest, AnImportOfMembersOfAnotherKindThanTheRegistersOrWithDataAfterItWritesNothing)
{
    TEmulatorHost &host = Fleet.AddRegister();
    Fleet.WriteSettings();
    // A valid headers section taken from the export, so in the last cases only the data after it
    // is at fault.
    const QByteArray headers = QJsonDocument(QJsonObject{{"headers", Exported(QStringLiteral("headers"))}})
                                   .toJson(QJsonDocument::Compact);
    const struct
    {
        QByteArray File;
        const char *Says;
    } cases[] = {
        {R"({"ofd":{"ofd":null}})", "Раздел \"ofd\": член \"ofd\": в ККТ это объект, а в файле — null"},
        {R"({"net":{"netcfg":[]}})", "член \"netcfg\": в ККТ это объект, а в файле — массив"},
        {R"({"net":{"netcfg":5}})", "член \"netcfg\": в ККТ это объект, а в файле — число"},
        {R"({"options":{"options":{"opt":"x"}}})", "член \"options.opt\": в ККТ это массив, а в файле — текст"},
        {R"({"options":{"options":{"opt":[1,true]}}})",
         "член \"options.opt[1]\": в ККТ это число, а в файле — логическое значение"},
        {R"({"ofd":{"ofd":{"port_ofd":"7777"}}})", "член \"ofd.port_ofd\": в ККТ это число, а в файле — текст"},
        {R"({"net":{"netcfg":{"eth":{"dhcp":0}}}})", "член \"netcfg.eth.dhcp\": в ККТ это логическое значение"},
        {R"({"users":{"users":[{"login":5}]}})", "член \"users[0].login\": в ККТ это текст, а в файле — число"},
        {headers + R"({"ofd":{"ofd":null}})", "после объекта JSON в файле есть еще данные"},
        {headers + "\n[]", "после объекта JSON в файле есть еще данные"},
    };
    const QString file = Fleet.Path(QStringLiteral("import.json"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        WriteAll(file, c.File);
        // Clearing the traffic first makes Commands show only what this run sent.
        host.Faults().ClearTraffic();
        const TCliOutput output = Fleet.Run({"config", "import", file, "--kkt", "1"});
        EXPECT_EQ(output.ExitCode, 1);
        EXPECT_TRUE(output.Out.contains(QString::fromUtf8(c.Says))) << output.Out.toStdString();
        // No WriteFile may reach the register: the whole file is checked before anything is
        // written.
        EXPECT_FALSE(host.Faults().Commands().contains(QStringLiteral("WriteFile")));
    }
    // The same section of the right kinds, with white space after it, is written.
    WriteAll(file, headers + "\n\n");
    // Trailing white space is accepted where any other trailing data is not.
    EXPECT_EQ(Fleet.Run({"config", "import", file, "--kkt", "1"}).ExitCode, 0);
}

TEST_F(CliInputsTest, EndlessOrOversizedInputsAreRefusedBeforeAnythingIsAsked)
{
    Fleet.AddRegister();
    Fleet.WriteSettings();
    const QString fifo = Fleet.Path(QStringLiteral("fifo"));
    MakeFifo(fifo);
    const QString big = Fleet.Path(QStringLiteral("big.json"));
    // A valid JSON object of 1048576 padding bytes plus its wrapper.
    WriteAll(big, "{\"headers\":{\"pad\":\"" + QByteArray(1024 * 1024, 'x') + "\"}}");
    const QString notRegular = QStringLiteral("не обычный файл");
    const QString tooLarge = QStringLiteral("Файл слишком большой");
    const struct
    {
        QStringList Arguments;
        QString Input;
        QString Says;
    } cases[] = {
        {{"status", "--kkt-file", "/dev/zero"}, {}, notRegular},
        {{"status", "--kkt-file", fifo}, {}, notRegular},
        {{"status", "--kkt", "1", "--password-file", "/dev/zero"}, {}, notRegular},
        {{"status", "--kkt", "1", "--connection-password-file", fifo}, {}, notRegular},
        {{"status", "--kkt", "1", "--password-file", Fleet.Path(QStringLiteral("none"))}, {}, QStringLiteral("Файл не найден")},
        {{"status", "--kkt", "1", "--password-file", "-"}, QStringLiteral("/dev/zero"), QStringLiteral("длиннее")},
        {{"config", "import", "/dev/zero", "--kkt", "1"}, {}, notRegular},
        {{"config", "import", fifo, "--kkt", "1"}, {}, notRegular},
        {{"config", "import", big, "--kkt", "1"}, {}, tooLarge},
        {{"config", "import", "-", "--kkt", "1"}, QStringLiteral("/dev/zero"), tooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        // For "-" the input file becomes standard input, so /dev/zero there gives an endless
        // stdin.
        const TCliOutput output = Fleet.Run(c.Arguments, c.Input);
        // Each case must fail with exit code 2, put its message on standard error and write
        // nothing on standard output.
        EXPECT_EQ(output.ExitCode, 2);
        EXPECT_TRUE(output.Err.contains(c.Says)) << output.Err.toStdString();
        EXPECT_TRUE(output.Out.isEmpty()) << output.Out.toStdString();
    }
}

TEST_F(CliInputsTest, AnExportGoesToStandardOutputForADashAndNeverOntoAPipeALinkOrADevice)
{
    Fleet.AddRegister();
    Fleet.WriteSettings();
    // With a dash the export is written to standard output as one JSON object of six sections,
    // while standard error warns that it holds register passwords.
    const TCliOutput piped = Fleet.Run({"config", "export", "-", "--kkt", "1"});
    ASSERT_EQ(piped.ExitCode, 0) << piped.Err.toStdString();
    const QJsonObject exported = QJsonDocument::fromJson(piped.Out.toUtf8()).object();
    EXPECT_EQ(exported.size(), 6) << piped.Out.toStdString();
    EXPECT_TRUE(piped.Err.contains(QStringLiteral("содержит пароли ККТ"))) << piped.Err.toStdString();
    EXPECT_TRUE(piped.Err.contains(QStringLiteral("стандартный вывод"))) << piped.Err.toStdString();

    // What a dash exports, a dash imports.
    const QString saved = Fleet.Path(QStringLiteral("saved.json"));
    WriteAll(saved, piped.Out.toUtf8());
    EXPECT_EQ(Fleet.Run({"config", "import", "-", "--kkt", "1"}, saved).ExitCode, 0);

    const QString fifo = Fleet.Path(QStringLiteral("fifo"));
    MakeFifo(fifo);
    const QString other = Fleet.Path(QStringLiteral("other.txt"));
    WriteAll(other, "someone else's\n");
    const QString link = Fleet.Path(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(other, link));
    const QString dangling = Fleet.Path(QStringLiteral("dangling.json"));
    // This link points to a file that does not exist; following it would create nowhere.json.
    ASSERT_TRUE(QFile::link(Fleet.Path(QStringLiteral("nowhere.json")), dangling));
    // /dev/stdout is itself a symbolic link on Linux, /dev/null is refused with a hint to use a
    // dash, and the folder path is not a regular file.
    const struct
    {
        QString Target;
        const char *Says;
    } cases[] = {
        {fifo, "не обычный файл"},
        {QStringLiteral("/dev/stdout"), "символическая ссылка"},
        {QStringLiteral("/dev/null"), "укажите \"-\""},
        {Fleet.Path(QStringLiteral(".")), "не обычный файл"},
        {link, "символическая ссылка"},
        {dangling, "символическая ссылка"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Target.toStdString());
        const TCliOutput output = Fleet.Run({"config", "export", c.Target, "--kkt", "1"});
        EXPECT_EQ(output.ExitCode, 2);
        EXPECT_TRUE(output.Err.contains(QString::fromUtf8(c.Says))) << output.Err.toStdString();
    }
    // After all the refusals the pipe is still a pipe, the link still a link, the linked file
    // unchanged and the dangling link's target still absent.
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(other), "someone else's\n");
    EXPECT_FALSE(QFileInfo::exists(Fleet.Path(QStringLiteral("nowhere.json"))));
}

TEST_F(CliInputsTest, KeywordsSmuggledIntoTheHistoryAddressReachNoServerAndNoMessage)
{
    // No registers are needed: the run fails on the history address alone.
    Fleet.WriteSettings();
    // The server the smuggled keywords would name.
    QTcpServer decoy;
    ASSERT_TRUE(decoy.listen(QHostAddress::LocalHost));
    // %20 decodes to a space, and spaces separate keyword=value pairs in a PostgreSQL connection
    // string. These pairs would point at the decoy with the fleet's password.
    const QString smuggled = QStringLiteral("host=127.0.0.1%20port=%1%20password=Sekret-7341").arg(decoy.serverPort());
    for (const QString &query : {QStringLiteral("sslmode=disable%20") + smuggled,
                                 QStringLiteral("connect_timeout=2%20") + smuggled,
                                 QStringLiteral("application_name=x%20") + smuggled}) {
        SCOPED_TRACE(query.toStdString());
        // Port 1 on loopback has no server, so the run is expected to fail with exit code 1.
        const TCliOutput output = Fleet.Run({"due", "--db", QStringLiteral("postgresql://fleet@127.0.0.1:1/fleet?") + query});
        EXPECT_EQ(output.ExitCode, 1);
        // Standard error must not echo the password or the smuggled port= keyword.
        EXPECT_FALSE(output.Err.contains(QStringLiteral("Sekret"))) << output.Err.toStdString();
        EXPECT_FALSE(output.Err.contains(QStringLiteral("port="))) << output.Err.toStdString();
        // The decoy must see no connection within 100 ms after each run.
        EXPECT_FALSE(decoy.waitForNewConnection(100));
    }
}
