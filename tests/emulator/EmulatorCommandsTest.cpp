/*
 * Sends protocol commands as raw JSON frames to an emulator host and checks the JSON answers:
 * common info, status, counters and the register clock. Each fixture test first gets a logged-in
 * client from SessionClient, and changes the register directly through Host.WithState before
 * sending the command that should show the change. Separate tests start their own hosts on a state
 * file to check that state is saved and reloaded and that a malformed file stops the start. A
 * final test round-trips TRegisterState through TRegisterStateJson on its own.
 */
#include "EmulatorFixture.h"

#include "emulator/RegisterStateJson.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A text that does not match the seconds-precision format without a zone gives an invalid
// QDateTime, which makes the comparisons that follow fail.
QDateTime WireDateTime(const TJsonValue &answer, QStringView key)
{
    return QDateTime::fromString(TJson::ReadText(answer, key), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

using TInfoCommandsTest = TEmulatorTest;

TEST_F(TInfoCommandsTest, CommonInfoDescribesTheRegister)
{
    TRawFrameClient &client = SessionClient();
    // The frame is sent and read by hand so the test can look at the answer's raw bytes before
    // they are parsed.
    client.SendFrame(TJson::Serialize({{"command", "GetCommonInfo"}, {"authHash", client.AuthHash.toStdString()}}).toUtf8());
    const QByteArray body = client.ReadFrame().value_or(QByteArray());
    // Cyrillic travels as UTF-8, not as escapes.
    EXPECT_TRUE(body.contains("\"Зорвик-740Ф\""));
    TJsonValue a = TJson::Parse(body).value_or(TJsonValue());

    EXPECT_EQ(a["result"], 0);
    EXPECT_EQ(a["model"], "Зорвик-740Ф");
    const QString kktNum = TJson::ReadText(a, u"kktNum");
    EXPECT_GE(kktNum.size(), 7);
    EXPECT_LE(kktNum.size(), 14);
    // The Ethernet MAC is derived from the factory number.
    const qint64 low = kktNum.toLongLong() & 0xFFFFFF;
    EXPECT_EQ(TJson::ReadText(a, u"mac"), QStringLiteral("70:B3:D5:%1:%2:%3")
                                               .arg(low >> 16, 2, 16, QLatin1Char('0'))
                                               .arg((low >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                               .arg(low & 0xFF, 2, 16, QLatin1Char('0'))
                                               .toUpper());
    EXPECT_GE(WireDateTime(a, u"programDate").date(), QDate(2025, 9, 22));
    // The register clock must be within 5 s of the host clock when no offset is set.
    EXPECT_LE(qAbs(WireDateTime(a, u"dateTime").secsTo(QDateTime::currentDateTime())), 5);
    for (const char *key : {"fnNum", "ffdFnVer", "ffdKktVer", "ffdTotalVer", "programVer", "protocolVer", "crc"})
        EXPECT_TRUE(a[key].is_string() && !a[key].get<std::string>().empty()) << key;
    ASSERT_TRUE(a["cpl"].is_array());
    EXPECT_FALSE(a["cpl"].empty());
    EXPECT_TRUE(a["cpl"][0].is_number_integer());
    for (const char *key : {"dpl", "maxGoodsSum", "maxCheckSum", "maxGoodsQty"})
        EXPECT_TRUE(a[key].is_number_integer() && a[key].get<qint64>() > 0) << key;
    // Dotted keys are checked as paths through nested objects with TJson::Find, not as flat keys.
    for (const char *key : {"wifi.status", "wifi.build", "wifi.ver", "wifi.mac"})
        EXPECT_TRUE(TJson::Find(a, QString::fromUtf8(key))) << key;
}

TEST_F(TInfoCommandsTest, StatusShowsAClosedShiftAndARegisteredDriveInFiscalMode)
{
    TRawFrameClient &client = SessionClient();
    TJsonValue a = client.Command(QStringLiteral("GetStatus"));
    EXPECT_EQ(a["result"], 0);
    EXPECT_EQ(a["paperPresence"], true);
    EXPECT_EQ(a["lidIsClosed"], true);
    EXPECT_FALSE(TJson::ReadText(a, u"kktNum").isEmpty());

    TJsonValue &shift = a["shiftInfo"];
    EXPECT_EQ(shift["isOpen"], false);
    EXPECT_EQ(shift["is24Expired"], false);
    EXPECT_GT(shift["num"].get<int>(), 0);
    // Keys check0 to check7 must each have every money field as an integer.
    for (int i = 0; i < 8; ++i) {
        const std::string key = "check" + std::to_string(i);
        ASSERT_TRUE(shift.contains(key)) << key;
        for (const char *money : {"cash", "ecash", "prepayment", "credit", "consideration", "qty"})
            EXPECT_TRUE(shift[key][money].is_number_integer()) << key << "." << money;
    }
    EXPECT_GT(shift["check0"]["qty"].get<int>(), 0);
    EXPECT_TRUE(shift["cash"].is_number_integer());

    EXPECT_EQ(a["checkInfo"]["status"], 0);

    TJsonValue &fn = a["fnInfo"];
    EXPECT_EQ(fn["status"], 1); // fiscal mode, current numbering
    EXPECT_EQ(fn["registration\u0421ount"], 1);
    EXPECT_FALSE(fn.contains("registrationCount")); // the Latin spelling is not the register's key
    EXPECT_GT(fn["lastDoc"]["num"].get<int>(), 0);
    EXPECT_GT(fn["unsignedDocs"]["qty"].get<int>(), 0);
    EXPECT_TRUE(fn["unsignedNotifications"].is_object());
    // On both volumes, the total must be at least the free space.
    EXPECT_GE(a["flashBase"]["total"].get<qint64>(), a["flashBase"]["free"].get<qint64>());
    EXPECT_GE(a["extBase"]["total"].get<qint64>(), a["extBase"]["free"].get<qint64>());
}

TEST_F(TInfoCommandsTest, DriveStatusFollowsTheFirmwareNumbering)
{
    struct TCase { TFnState State; int Current; int Legacy; };
    // Each drive state has one status code for current firmware and another for legacy firmware,
    // and SetLegacyFirmware also moves programDate to the other side of the date boundary.
    const TCase cases[] = {
        {fnsReady, 0, 1}, {fnsFiscalMode, 1, 3}, {fnsPostFiscalMode, 2, 7}, {fnsClosed, 3, 15}};
    TRawFrameClient &client = SessionClient();
    for (const TCase &c : cases) {
        for (bool legacy : {false, true}) {
            SCOPED_TRACE(testing::Message() << "state " << c.State << (legacy ? " legacy" : " current"));
            Host.WithState([&](TRegisterState &state) {
                state.FiscalDrive.State = c.State;
                state.SetLegacyFirmware(legacy);
            });
            TJsonValue a = client.Command(QStringLiteral("GetStatus"));
            EXPECT_EQ(a["fnInfo"]["status"], legacy ? c.Legacy : c.Current);
            EXPECT_EQ(WireDateTime(a, u"programDate").date() >= QDate(2025, 9, 22), !legacy);
        }
    }
}

TEST_F(TInfoCommandsTest, CountersAndStatusAgreeOnTheShiftNumber)
{
    // A single shift number set in the state must appear both in GetCounters and in the status.
    Host.WithState([](TRegisterState &state) { state.Shift.Num = 517; });
    TRawFrameClient &client = SessionClient();
    EXPECT_EQ(client.Command(QStringLiteral("GetCounters"), {{"fullFnReport", false}})["shiftNum"], 517);
    EXPECT_EQ(client.Command(QStringLiteral("GetStatus"))["shiftInfo"]["num"], 517);
}

TEST_F(TInfoCommandsTest, StateChangesShowInTheAnswers)
{
    Host.WithState([](TRegisterState &state) {
        state.PaperPresence = false;
        state.Receipt.Status = rsOpen;
        state.Receipt.Num = 18;
        state.Receipt.CheckType = 2;
        // Three positions of 15000, 25000 and 5050 give goodsQty 3 and a sum of 45050 in
        // checkInfo.
        for (qint64 sum : {15000, 25000, 5050})
            state.Receipt.Positions.append({QStringLiteral("Товар"), 10000, sum, sum, 6, 0, 4, 1, {}, 0});
        state.Shift.IsOpen = true;
        // The shift was opened 25 hours ago, which is past 24 hours, so is24Expired must be true.
        state.Shift.LastOpen = TDateTime::FromQDateTime(QDateTime::currentDateTime().addSecs(-25 * 3600));
    });
    TJsonValue a = SessionClient().Command(QStringLiteral("GetStatus"));
    EXPECT_EQ(a["paperPresence"], false);
    EXPECT_EQ(a["checkInfo"], TJsonValue({{"status", 1}, {"num", 18}, {"goodsQty", 3}, {"sum", 45050}, {"checkType", 2}}));
    EXPECT_EQ(a["shiftInfo"]["isOpen"], true);
    EXPECT_EQ(a["shiftInfo"]["is24Expired"], true);
}

TEST_F(TInfoCommandsTest, SetDateTimeMovesTheRegisterClock)
{
    TRawFrameClient &client = SessionClient();
    ASSERT_EQ(client.Command(QStringLiteral("SetDateTime"), {{"dateTime", "2031-01-31T09:05:00"}})["result"], 0);
    const QDateTime expected(QDate(2031, 1, 31), QTime(9, 5));
    // All three commands must report the new time within 5 s, so they share one clock offset.
    EXPECT_LE(qAbs(WireDateTime(client.Command(QStringLiteral("GetDateTime")), u"dateTime").secsTo(expected)), 5);
    EXPECT_LE(qAbs(WireDateTime(client.Command(QStringLiteral("GetStatus")), u"dateTime").secsTo(expected)), 5);
    EXPECT_LE(qAbs(WireDateTime(client.Command(QStringLiteral("GetCommonInfo")), u"dateTime").secsTo(expected)), 5);
}

TEST_F(TInfoCommandsTest, SetDateTimeRefusesValuesThatAreNotDateTimes)
{
    TRawFrameClient &client = SessionClient();
    // The values are an empty string, month 13, February 30, a dotted day-first format, all zeros,
    // an integer and null. Each one must be refused, and the description must name the dateTime
    // parameter.
    const TJsonValue values[] = {"", "2031-13-01T00:00:00", "2031-02-30T10:00:00", "31.01.2031 09:05:00",
                                 "0000-00-00T00:00:00", 20310131, nullptr};
    for (const TJsonValue &value : values) {
        SCOPED_TRACE(value.dump());
        TJsonValue a = client.Command(QStringLiteral("SetDateTime"), {{"dateTime", value}});
        EXPECT_EQ(a["result"], rcBadParameter);
        EXPECT_NE(TJson::ReadText(a, u"description").indexOf(QStringLiteral("dateTime")), -1);
    }
    // A request with no dateTime at all is refused too, and none of the refusals above may have
    // moved the clock.
    EXPECT_EQ(client.Command(QStringLiteral("SetDateTime"))["result"], rcBadParameter);
    const QDateTime now = WireDateTime(client.Command(QStringLiteral("GetDateTime")), u"dateTime");
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
}

TEST(TEmulatorStateFileTest, ChangesAreKeptAndReloaded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEmulatorOptions options;
    options.StateFile = dir.filePath(QStringLiteral("register.json"));
    options.AdminPassword = QStringLiteral("77");
    {
        TEmulatorHost host(options);
        ASSERT_TRUE(host.Start());
        TRawFrameClient client;
        ASSERT_TRUE(client.Connect(host.Port()));
        ASSERT_EQ(client.OpenSession(QStringLiteral("admin"), QStringLiteral("77"))["result"], 0);
        ASSERT_EQ(client.Command(QStringLiteral("SetDateTime"), {{"dateTime", "2032-06-01T12:00:00"}})["result"], 0);
        // Changes made directly to the state, including a second user, must also reach the file
        // once this host goes out of scope.
        host.WithState([](TRegisterState &state) {
            state.Shift.Num = 77;
            state.FiscalDrive.State = fnsPostFiscalMode;
            state.SetUserPassword(QStringLiteral("кассир"), QStringLiteral("1"));
        });
    }
    ASSERT_TRUE(QFile::exists(options.StateFile));

    // The file's passwords win over the factory passwords of the options.
    TEmulatorOptions defaults;
    defaults.StateFile = options.StateFile;
    TEmulatorHost host(defaults);
    QString error;
    ASSERT_TRUE(host.Start(&error)) << error.toStdString();
    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(host.Port()));
    // OpenSession with the factory password still answers 0, but the next command fails with
    // rcAuthFailed, so the saved password "77" is the one that counts.
    EXPECT_EQ(client.OpenSession(QStringLiteral("admin"), QStringLiteral("30"))["result"], 0);
    EXPECT_EQ(client.Command(QStringLiteral("GetStatus"))["result"], rcAuthFailed);
    ASSERT_EQ(client.OpenSession(QStringLiteral("admin"), QStringLiteral("77"))["result"], 0);
    EXPECT_EQ(client.Command(QStringLiteral("GetStatus"))["result"], 0);
    ASSERT_EQ(client.OpenSession(QStringLiteral("кассир"), QStringLiteral("1"))["result"], 0);
    TJsonValue status = client.Command(QStringLiteral("GetStatus"));
    EXPECT_EQ(status["shiftInfo"]["num"], 77);
    // Status 2 is fnsPostFiscalMode under current numbering, the same as in the drive-state table
    // above.
    EXPECT_EQ(status["fnInfo"]["status"], 2);
    EXPECT_LE(qAbs(WireDateTime(status, u"dateTime").secsTo(QDateTime(QDate(2032, 6, 1), QTime(12, 0)))), 5);
}

TEST(TEmulatorStateFileTest, AMalformedStateFileStopsTheStartAndIsLeftAlone)
{
    QTemporaryDir dir;
    TEmulatorOptions options;
    options.StateFile = dir.filePath(QStringLiteral("register.json"));
    // The contents are cut-off JSON, an array, wrong types, a drive state outside the known ones,
    // and users given as bare strings; each one must stop Start with an error that names the file.
    const QByteArray contents[] = {"{\"shift\": ", "[]", "{\"shift\": {\"num\": \"many\", \"lastOpen\": \"yesterday\"}}",
                                   "{\"fiscalDrive\": {\"state\": 9}}", "{\"users\": [\"admin\"]}"};
    for (const QByteArray &content : contents) {
        SCOPED_TRACE(content.toStdString());
        QFile file(options.StateFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        TEmulatorHost host(options);
        QString error;
        EXPECT_FALSE(host.Start(&error));
        EXPECT_TRUE(error.contains(options.StateFile));
        // A change made through the host that failed to start must not change the file's bytes
        // either.
        host.WithState([](TRegisterState &state) { state.Shift.Num = 1; });
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), content);
    }
}

TEST(TRegisterStateJsonTest, DefaultStateSurvivesTheRoundTrip)
{
    TRegisterState state;
    state.ClockOffsetSecs = -3600;
    state.Identity.Cpl = {32, 42};
    state.Shift.Check[7] = {1, 2, 3, 4, 5, 6};
    state.FiscalDrive.Notifications = {{9, *TDateTime::EncodeDate(2025, 12, 1), "0104600000000000215abc", 1, 10000}};
    // Converting to JSON, back to a state and to JSON again must give the same JSON, including the
    // clock offset, the second cpl entry, check7 and the notification.
    const TJsonValue json = TRegisterStateJson::ToJson(state);
    const std::optional<TRegisterState> back = TRegisterStateJson::FromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(TRegisterStateJson::ToJson(*back), json);
    // Keys the file lacks keep their defaults.
    const std::optional<TRegisterState> partial = TRegisterStateJson::FromJson({{"shift", {{"num", 5}}}});
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->Shift.Num, 5);
    EXPECT_EQ(partial->Identity.Model, TRegisterState().Identity.Model);
}

} // namespace
