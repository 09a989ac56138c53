// Files, configuration, restart and the service commands through the real
// client.
#include "ClientFixture.h"

#include "common/PrintMarkup.h"
#include "emulator/Refusals.h"
#include "service/SysCfgCheck.h"
#include "support/StandInLogin.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using TConfigServiceFlowTest = TClientTest;

// If the file cannot be read or parsed, the result is a default TJsonValue, so the member checks
// that follow fail instead of the parse stopping the test.
TJsonValue JsonFile(const QByteArray &data)
{
    return TJson::Parse(data).value_or(TJsonValue());
}

TEST_F(TConfigServiceFlowTest, FoldersAndFiles)
{
    ASSERT_TRUE(Session());
    // "/ext/bin/" keeps its trailing slash to show that ExistsFolder accepts it.
    for (const char *folder : {"/ext/doc", "/ext/bin/", "/base/cfg", "/base/pic", "/base/sys"}) {
        bool exists = false;
        EXPECT_OK(Client.ExistsFolder(QString::fromLatin1(folder), exists));
        EXPECT_TRUE(exists) << folder;
    }
    bool exists = true;
    TFileInfoArray list;
    // For the same missing folder, ListFolder fails with rcFolderNotFound, while ExistsFolder
    // succeeds and only clears the flag.
    EXPECT_FALSE(Client.ListFolder(QStringLiteral("/ext/none"), list));
    EXPECT_EQ(Client.ErrorCode(), rcFolderNotFound);
    EXPECT_OK(Client.ExistsFolder(QStringLiteral("/ext/none"), exists));
    EXPECT_FALSE(exists);

    ASSERT_OK(Client.ListFolder(QStringLiteral("/base/cfg"), list));
    QStringList names;
    for (const TFileInfo &file : list)
        names.append(file.Name);
    // The names are sorted first so the comparison does not depend on the order the register lists
    // them in.
    names.sort();
    EXPECT_EQ(names, QStringList({"headers.cfg", "net.cfg", "ofd.cfg", "options.cfg", "servers.cfg", "users.cfg"}));
    ASSERT_OK(Client.ListFolder(QStringLiteral("/ext"), list));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Tipe, QStringLiteral("dir"));

    // Names are compared without regard to case and keep their own.
    const QByteArray logo("BM\x00\x01 picture", 12);
    // The file is written in capitals and then read, checked and removed in small letters, which
    // only works if the lookup ignores case.
    ASSERT_OK(WriteRegisterFile(QStringLiteral("/base/pic/LOGO2.BMP"), logo));
    EXPECT_EQ(ReadRegisterFile(QStringLiteral("/base/pic/logo2.bmp")), logo);
    ASSERT_OK(Client.ExistsFile(QStringLiteral("/base/pic/logo2.bmp"), exists));
    EXPECT_TRUE(exists);
    ASSERT_OK(Client.RemoveFile(QStringLiteral("/base/pic/logo2.bmp")));
    // Removing the same file a second time fails with rcFileNotFound.
    EXPECT_FALSE(Client.RemoveFile(QStringLiteral("/base/pic/logo2.bmp")));
    EXPECT_EQ(Client.ErrorCode(), rcFileNotFound);
    // "/tmp" is not one of the register's folders, so the write is refused for the folder and not
    // for the name.
    EXPECT_FALSE(WriteRegisterFile(QStringLiteral("/tmp/x.bin"), "x"));
    EXPECT_EQ(Client.ErrorCode(), rcFolderNotFound);

    // Configuration files must stay readable for the register.
    EXPECT_FALSE(WriteRegisterFile(QStringLiteral("/base/cfg/users.cfg"), "users: admin"));
    // "users: admin" is not JSON, so the register refuses to replace users.cfg with it.
    EXPECT_EQ(Client.ErrorCode(), rcBadConfigFile);
    EXPECT_FALSE(Client.RemoveFile(QStringLiteral("/base/cfg/users.cfg")));
    EXPECT_EQ(Client.ErrorCode(), rcFileProtected);
}

// Each section read with csAll gets one change, and then all of them are written back in a single
// WriteConfig.
TEST_F(TConfigServiceFlowTest, ConfigurationRoundTripsKeepUnknownMembersAndTakeEffectAfterARestart)
{
    ASSERT_TRUE(Session());
    TConfigParams config;
    ASSERT_OK(Client.ReadConfig(csAll, config));
    EXPECT_EQ(config.Headers.Head, QStringLiteral("#P/base/pic/ilogo.bmp#"));
    EXPECT_EQ(config.Servers.ConnectionPassword, QStringLiteral("Talvoni"));
    EXPECT_EQ(config.Servers.TcpPort, 49152);
    EXPECT_EQ(config.Options.TimeZone, 2);
    ASSERT_EQ(config.Net.APs.size(), 1);
    ASSERT_FALSE(config.Users.isEmpty());
    EXPECT_EQ(config.Users[0].Login, QStringLiteral("admin"));

    config.OFD.OfdUrl = QStringLiteral("ofd.other.ru");
    config.Options.PaperWidth = 1;
    config.Net.APs.append({QStringLiteral("Склад"), QStringLiteral("12345678"), {}, {}, {}, {}, true});
    config.Servers.ConnectionPassword = QStringLiteral("Новый");
    config.Users[0].Pasw = QStringLiteral("31");
    config.Users.append({7, QStringLiteral("oper"), QStringLiteral("Оператор"), QStringLiteral("555")});
    ASSERT_OK(Client.WriteConfig(csAll, config));

    // Each section is compared to what was written, and the user list must come back with the
    // added "oper" last.
    TConfigParams back;
    ASSERT_OK(Client.ReadConfig(csAll, back));
    EXPECT_EQ(back.OFD, config.OFD);
    EXPECT_EQ(back.Net, config.Net);
    EXPECT_EQ(back.Servers, config.Servers);
    EXPECT_EQ(back.Options.PaperWidth, 1);
    ASSERT_EQ(back.Users.size(), config.Users.size());
    EXPECT_EQ(back.Users.last().Login, QStringLiteral("oper"));

    // Members the program does not know are still there.
    const TJsonValue net = JsonFile(ReadRegisterFile(QStringLiteral("/base/cfg/net.cfg")));
    // None of these members are fields of TConfigParams, yet they keep their values after the
    // WriteConfig: net version 3, hostname, first AP priority 1 and MTU 1500.
    EXPECT_EQ(net["version"], 3);
    EXPECT_EQ(net["netcfg"]["hostname"], "zorv740");
    EXPECT_EQ(net["netcfg"]["ap"][0]["priority"], 1);
    EXPECT_EQ(net["netcfg"]["eth"]["mtu"], 1500);
    const TJsonValue options = JsonFile(ReadRegisterFile(QStringLiteral("/base/cfg/options.cfg")));
    // All 24 entries of options.opt must survive, including the last one with value 15.
    ASSERT_EQ(options["options"]["opt"].size(), 24u);
    EXPECT_EQ(options["options"]["opt"][23], 15);
    EXPECT_EQ(JsonFile(ReadRegisterFile(QStringLiteral("/base/cfg/users.cfg")))["users"][0]["role"], "admin");
    EXPECT_EQ(JsonFile(ReadRegisterFile(QStringLiteral("/base/cfg/servers.cfg")))["servers"]["maxClients"], 4);
    EXPECT_EQ(JsonFile(ReadRegisterFile(QStringLiteral("/base/cfg/headers.cfg")))["headers"]["printLogo"], true);

    // Written, not yet in effect.
    TQZFRZorv740Protocol second;
    // Before a restart, the old credentials (admin, 30, Talvoni) still open a session and the new
    // "oper" login is refused.
    EXPECT_TRUE(Session(second));
    EXPECT_FALSE(Session(second, QStringLiteral("oper"), QStringLiteral("555")));

    // A ResetKkt with code 0 restarts the register, and Reconnect waits out the 400 ms window
    // before logging in with the new connection password and user.
    ASSERT_OK(Client.ResetKkt(0, TSessionEnd::Close));
    ASSERT_TRUE(Reconnect(QStringLiteral("oper"), QStringLiteral("555"), QStringLiteral("Новый")));
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    TQZFRZorv740Protocol old;
    // The default connection password "Talvoni" is now refused, and the error is the connection
    // password rather than the user.
    EXPECT_FALSE(Session(old));
    EXPECT_EQ(old.ErrorCode(), rcWrongConnectionPassword);
    TQZFRZorv740Protocol admin;
    EXPECT_TRUE(Session(admin, QStringLiteral("admin"), QStringLiteral("31"), QStringLiteral("Новый")));
    EXPECT_OK(admin.GetCommonInfo(TSessionEnd::Close));

    // 57 mm paper: documents are laid out for 32 characters.
    ASSERT_OK(Client.PrintReport(2, false, QStringLiteral("/ext/doc/qrep.pr"), TSessionEnd::Keep));
    const QString report = ConvertPrintMarkup(QString::fromUtf8(ReadRegisterFile(QStringLiteral("/ext/doc/qrep.pr"))));
    for (const QString &line : report.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 32) << line.toStdString();
}

// This test uses its own hosts because it needs a state file, which the fixture's default options
// do not set.
TEST(TConfigStateFileTest, WrittenPasswordsHoldAfterTheRegisterRestartsAndTheProgramToo)
{
    QTemporaryDir dir;
    TEmulatorOptions options;
    options.StateFile = dir.filePath(QStringLiteral("register.json"));
    options.RestartMs = 100;
    {
        // The inner scope ends this host before the second one starts, so the second host can only
        // learn the new password from the state file.
        TEmulatorHost host(options);
        ASSERT_TRUE(host.Start());
        TQZFRZorv740Protocol client;
        ASSERT_TRUE(client.Connect(StandInAddress(host.Address(), host.Port(), {.Read = 3000})));
        ASSERT_TRUE(client.OpenSession(StandInLogin()));
        TConfigParams config;
        ASSERT_TRUE(client.ReadConfig(csUsers, config));
        config.Users[0].Pasw = QStringLiteral("4321");
        ASSERT_TRUE(client.WriteConfig(csUsers, config));
    }
    // A new start of the program is a restart of the register.
    TEmulatorHost host(TEmulatorOptions{.StateFile = options.StateFile});
    ASSERT_TRUE(host.Start());
    TQZFRZorv740Protocol client;
    ASSERT_TRUE(client.Connect(StandInAddress(host.Address(), host.Port(), {.Read = 3000})));
    ASSERT_TRUE(client.OpenSession(StandInLogin(QStringLiteral("4321"))));
    EXPECT_TRUE(client.GetStatusInfo(TSessionEnd::Close)) << client.ErrorMessage().toStdString();
}

TEST_F(TConfigServiceFlowTest, RestartRefusesConnectionsForItsWindow)
{
    // The window is raised to 700 ms after the host has started, which shows that Settings changes
    // apply to a running register.
    Register.Settings().SetRestartMs(700);
    ASSERT_TRUE(Session());
    TQZFRZorv740Protocol other;
    ASSERT_TRUE(Session(other));
    ASSERT_OK(Client.ResetKkt(0, TSessionEnd::Keep));
    QElapsedTimer sinceRestart;
    sinceRestart.start();
    // Every connection was dropped.
    EXPECT_FALSE(other.GetCommonInfo(TSessionEnd::Keep));
    // An error code of -1 here means the dropped connection gave no register answer at all.
    EXPECT_EQ(other.ErrorCode(), -1);
    TQZFRZorv740Protocol probe;
    // The probe is made inside the window with a 200 ms connect timeout and must be refused.
    EXPECT_FALSE(probe.Connect(StandInAddress(Register.Address(), Register.Port(), {.Connect = 200, .Read = 1000})));
    ASSERT_TRUE(Reconnect());
    // The timer only starts once ResetKkt has answered, so the check allows 600 ms rather than the
    // full 700.
    EXPECT_GE(sinceRestart.elapsed(), 600);
    EXPECT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
}

TEST_F(TConfigServiceFlowTest, SystemFileNeedsItsCheckValue)
{
    ASSERT_TRUE(Session());
    const QString path = QStringLiteral("/base/sys/sys.cfg");
    const QString mac = QStringLiteral("70:B3:D5:12:D6:87");
    const QString number = QStringLiteral("1234567");
    QByteArray forged = TSysCfgCheck::SysCfgText(mac, number);
    // The computed check value in the text is replaced by 32 'a' characters, so the file is well
    // formed but its check value is wrong.
    forged.replace(TSysCfgCheck::CalcSysCfgMd5(mac, number).toLatin1(), QByteArray(32, 'a'));
    EXPECT_FALSE(WriteRegisterFile(path, forged));
    EXPECT_EQ(Client.ErrorCode(), rcSysCfgRejected);
    // After the refusal, the factory number must still be the original "07400012345678".
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.CommonInfo().KktNum, QStringLiteral("07400012345678"));

    // The genuine text with its check value is accepted, and GetCommonInfo then reports the
    // written number and MAC.
    ASSERT_OK(WriteRegisterFile(path, TSysCfgCheck::SysCfgText(mac, number)));
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.CommonInfo().KktNum, number);
    EXPECT_EQ(Client.CommonInfo().Mac, mac);
    // The register's own file carries its check value too.
    EXPECT_EQ(ReadRegisterFile(path), TSysCfgCheck::SysCfgText(mac, number));

    // A MAC written in small letters is reported in capitals.
    ASSERT_OK(WriteRegisterFile(path, TSysCfgCheck::SysCfgText(mac.toLower(), number)));
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.CommonInfo().Mac, mac);
}

TEST_F(TConfigServiceFlowTest, FirmwareAndWiFiUpdates)
{
    ASSERT_TRUE(Session());
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    const TCommonInfo before = Client.CommonInfo();
    // The image is 4096 bytes of 0x5A; only its name and folder make it count as firmware.
    ASSERT_OK(WriteRegisterFile(QStringLiteral("/ext/bin/740ru300.BIN"), QByteArray(4096, '\x5A')));
    // The longer read timeout covers the update restart, and the result of ResetKkt(2) is not
    // checked; Reconnect decides whether the register came back.
    Client.SetReadTimeoutConstant(2000);
    Client.ResetKkt(2, TSessionEnd::Keep);
    ASSERT_TRUE(Reconnect());
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    // After the update, the version must differ and the program date must be later than the values
    // saved in before.
    EXPECT_NE(Client.CommonInfo().ProgramVer, before.ProgramVer);
    EXPECT_GT(Client.CommonInfo().ProgramDate.Value(), before.ProgramDate.Value());
    bool exists = true;
    // The image is gone after the install, and the check uses different letter case than the
    // write.
    ASSERT_OK(Client.ExistsFile(QStringLiteral("/ext/bin/740RU300.bin"), exists));
    EXPECT_FALSE(exists);
    // A plain restart installs nothing.
    const QString version = Client.CommonInfo().ProgramVer;
    ASSERT_OK(Client.ResetKkt(0, TSessionEnd::Keep));
    ASSERT_TRUE(Reconnect());
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.CommonInfo().ProgramVer, version);

    // WiFiProg fails with rcWiFiImageMissing while /ext/bin has no Wi-Fi images; after both images
    // are written it succeeds and WiFi_ver changes.
    EXPECT_FALSE(Client.WiFiProg(QStringLiteral("/ext/bin")));
    EXPECT_EQ(Client.ErrorCode(), rcWiFiImageMissing);
    ASSERT_OK(WriteRegisterFile(QStringLiteral("/ext/bin/8266WFB1.bin"), QByteArray(1024, '\x01')));
    ASSERT_OK(WriteRegisterFile(QStringLiteral("/ext/bin/8266WFB2.bin"), QByteArray(1024, '\x02')));
    ASSERT_OK(Client.WiFiProg(QStringLiteral("/ext/bin")));
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_NE(Client.CommonInfo().WiFi_ver, before.WiFi_ver);
}

TEST_F(TConfigServiceFlowTest, ServerChecksPassThroughAndDevices)
{
    ASSERT_TRUE(Session());
    // By default only port 7777 of this host is reachable, so port 7778 fails with
    // rcServerUnreachable.
    EXPECT_OK(Client.CheckConnectURL(QStringLiteral("ofd.zorv-test.ru"), 7777, TSessionEnd::Keep));
    EXPECT_FALSE(Client.CheckConnectURL(QStringLiteral("ofd.zorv-test.ru"), 7778, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcServerUnreachable);
    // SetReachable replaces the list rather than adding to it. The capitalised host matches a URL
    // with a scheme and path, and the earlier default host stops answering.
    Register.Settings().SetReachable({QStringLiteral("Example.org:443")});
    EXPECT_OK(Client.CheckConnectURL(QStringLiteral("https://example.org/"), 443, TSessionEnd::Keep));
    EXPECT_FALSE(Client.CheckConnectURL(QStringLiteral("ofd.zorv-test.ru"), 7777, TSessionEnd::Keep));

    QByteArray challenge("chlg-17");
    // Each of these commands echoes its input: the challenge stays the same, sid equals the
    // answer, control equals the message, and GetDKMsg returns "ctrl" with a non-empty random and
    // a 64-character hash.
    ASSERT_OK(Client.TSPIOTSetChallenge(challenge, TSessionEnd::Keep));
    EXPECT_EQ(challenge, QByteArray("chlg-17"));
    QByteArray sid;
    ASSERT_OK(Client.TSPIOTCheckChallenge("answer", sid, TSessionEnd::Keep));
    EXPECT_EQ(sid, QByteArray("answer"));
    QByteArray control;
    ASSERT_OK(Client.TSPIOTSetDKMsg("message", "hash", control, TSessionEnd::Keep));
    EXPECT_EQ(control, QByteArray("message"));
    QByteArray message, random, hash;
    ASSERT_OK(Client.TSPIOTGetDKMsg("ctrl", message, random, hash, TSessionEnd::Keep));
    EXPECT_EQ(message, QByteArray("ctrl"));
    EXPECT_FALSE(random.isEmpty());
    EXPECT_EQ(hash.size(), 64);

    ASSERT_OK(Client.PrintString(QStringLiteral("Строка для печати"), TSessionEnd::Keep));
    ASSERT_OK(Client.Feed(3, TSessionEnd::Keep));
    ASSERT_OK(Client.Cut(true, TSessionEnd::Keep));
    ASSERT_OK(Client.Beep(300, 0, 3, TSessionEnd::Keep));
    ASSERT_OK(Client.OpenBox(TSessionEnd::Keep));
    ASSERT_OK(
        Client.PrintEgaisSlip(43, 7, "7701234560", "770101001", "https://egais.ru/x", "ab12", 4, TSessionEnd::Keep));
    // The last six device-log entries must match the six calls above, in order. Feed(3) logs
    // markup "#M3#", Cut(true) logs "#CM1#", and Beep(300, 0, 3) logs "300/0/3".
    const QList<TDeviceEvent> log = State().DeviceLog;
    ASSERT_GE(log.size(), 6);
    const QList<TDeviceEvent> last = log.mid(log.size() - 6);
    const QStringList expected = {"text", "markup", "markup", "beep", "drawer", "slip"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(last[i].Kind, expected[i]) << i;
    EXPECT_EQ(last[0].Text, QStringLiteral("Строка для печати"));
    EXPECT_EQ(last[1].Text, QStringLiteral("#M3#"));
    EXPECT_EQ(last[2].Text, QStringLiteral("#CM1#"));
    EXPECT_EQ(last[3].Text, QStringLiteral("300/0/3"));
}

} // namespace
