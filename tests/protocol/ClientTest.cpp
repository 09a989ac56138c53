/*
 * Tests the register client's JSON-over-TCP exchange against TScriptedPeer, which gives queued
 * answers one per request in order and records each request body. The tests cover the session
 * handshake and auth hash, how result codes and bad answers set ErrorCode and ErrorMessage, link
 * failures that close the connection, request framing, the reading of status and common-info
 * answers, the firmware-date rule for drive status numbers, parsing of device date-times, and the
 * masking of secrets in trace text. Every answer is queued before the client connects.
 */
#include "ScriptedPeer.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/TcpClient.h"
#include "protocol/TraceMask.h"
#include "protocol/WireValues.h"
#include "support/StandInLogin.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

// The session key "k3y" feeds the expected auth hash below.
const QByteArray SessionAnswer = R"({"result":0,"sessionKey":"k3y","protocolVer":"2.1"})";

// On a parse failure this records a test failure and returns an empty value, so the caller's
// checks still run.
TJsonValue ParseRequest(const QByteArray &body)
{
    const auto value = TJson::Parse(body);
    EXPECT_TRUE(value.has_value()) << body.constData();
    return value.value_or(TJsonValue());
}

// The expected key lists are not sorted, so these checks rely on the JSON type keeping insertion
// order.
QStringList Keys(const TJsonValue &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

class ClientTest : public ::testing::Test
{
protected:
    bool ConnectToPeer(int readTimeout = 2000, int readTimeoutConstant = 0)
    {
        return Client.Connect({.IPAddress = QStringLiteral("127.0.0.1"),
                               .TcpPort = Peer.Port(),
                               .ConnectTimeout = 1000,
                               .ReadTimeout = readTimeout,
                               .ReadTimeoutConstant = readTimeoutConstant});
    }

    TScriptedPeer Peer;
    TQZFRZorv740Protocol Client;
};

} // namespace

TEST_F(ClientTest, SessionEnvelopeAndAuthHash)
{
    // Four answers, one each for the open, the two GetCommonInfo calls and CloseSession.
    Peer.AnswerJson(SessionAnswer);
    Peer.AnswerJson(R"({"result":0})");
    Peer.AnswerJson(R"({"result":0})");
    Peer.AnswerJson(R"({"result":0})");
    ASSERT_TRUE(ConnectToPeer());
    const QString login = QStringLiteral("кассир");
    ASSERT_TRUE(Client.OpenSession(
        {.ConnectionPassword = QStringLiteral("Talvoni"), .UserLogin = login, .UserPass = QStringLiteral("30")}));
    EXPECT_TRUE(Client.SessionInfo().Opened);
    EXPECT_EQ(Client.SessionInfo().ProtocolVer, QStringLiteral("2.1"));
    ASSERT_TRUE(Client.GetCommonInfo(TSessionEnd::Keep));
    // Close asks the register to end the session, but the client still reports it open. Only
    // CloseSession clears Opened and Login.
    ASSERT_TRUE(Client.GetCommonInfo(TSessionEnd::Close));
    EXPECT_TRUE(Client.SessionInfo().Opened); // closing on the register's side only
    ASSERT_TRUE(Client.CloseSession());
    EXPECT_FALSE(Client.SessionInfo().Opened);
    EXPECT_TRUE(Client.SessionInfo().Login.isEmpty());
    Peer.Finish();

    const QList<QByteArray> requests = Peer.Requests();
    ASSERT_EQ(requests.size(), 4);
    // Cyrillic travels as UTF-8, not as escapes; the user password never travels.
    EXPECT_TRUE(requests[0].contains(QStringLiteral("кассир").toUtf8()));
    EXPECT_FALSE(requests[0].contains("\"30\""));
    const TJsonValue open = ParseRequest(requests[0]);
    // The open request carries a null sessionKey and the connection password, and neither a user
    // password nor a hash.
    EXPECT_EQ(Keys(open), (QStringList{"sessionKey", "command", "login", "connectionPassword"}));
    EXPECT_TRUE(open["sessionKey"].is_null());
    EXPECT_EQ(open["connectionPassword"], "Talvoni");

    // The hash is the SHA-256 hex of the UTF-8 text login + user password + session key, here
    // "кассир30k3y", which gives 64 hex characters.
    const QString expectedHash = QString::fromLatin1(
        QCryptographicHash::hash((login + "30" + "k3y").toUtf8(), QCryptographicHash::Sha256).toHex());
    EXPECT_EQ(expectedHash.size(), 64);
    const TJsonValue info = ParseRequest(requests[1]);
    // Commands inside a session carry authHash and the closeSession flag, while CloseSession's own
    // request carries authHash only.
    EXPECT_EQ(Keys(info), (QStringList{"command", "authHash", "closeSession"}));
    EXPECT_EQ(QString::fromStdString(info["authHash"]), expectedHash);
    EXPECT_EQ(info["closeSession"], false);
    EXPECT_EQ(ParseRequest(requests[2])["closeSession"], true);
    EXPECT_EQ(Keys(ParseRequest(requests[3])), (QStringList{"command", "authHash"}));
}

TEST_F(ClientTest, SessionKeyMissingOrNullIsNoSession)
{
    Peer.AnswerJson(R"({"result":0,"sessionKey":null,"description":"нет ключа"})");
    Peer.AnswerJson(R"({"result":0,"sessionKey":"null"})");
    Peer.AnswerJson(R"({"result":0})");
    Peer.AnswerJson(R"({"result":3,"description":"Неверный пароль связи"})");
    ASSERT_TRUE(ConnectToPeer());
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A null key, the string "null" and a missing key each fail the open with ErrorCode 0,
        // because the result itself was 0.
        EXPECT_FALSE(Client.OpenSession({.ConnectionPassword = "x", .UserLogin = "admin", .UserPass = "30"}))
            << attempt;
        EXPECT_EQ(Client.ErrorCode(), 0) << attempt;
        EXPECT_FALSE(Client.SessionInfo().Opened);
    }
    // The message follows the latest answer, and the third one had no description.
    EXPECT_EQ(Client.ErrorMessage(), QString());
    EXPECT_FALSE(Client.OpenSession({.ConnectionPassword = "x", .UserLogin = "admin", .UserPass = "30"}));
    EXPECT_EQ(Client.ErrorCode(), 3);
    EXPECT_EQ(Client.ErrorMessage(), QStringLiteral("Неверный пароль связи"));
}

TEST_F(ClientTest, AnswerFailures)
{
    struct Case { const char *name; QByteArray raw; int code; QString message; };
    const QString bad = TQZFRZorv740Protocol::BadAnswerText;
    // A nonzero result gives that code and the register's description. Text after a complete
    // object is ignored. An answer that is not an object, or has no "result", gives -1 with
    // BadAnswerText.
    const Case cases[] = {
        {"refusal", TScriptedPeer::Frame(R"({"result":12,"description":"Смена не открыта"})"), 12,
         QStringLiteral("Смена не открыта")},
        {"success without description", TScriptedPeer::Frame(R"({"result":0})"), 0, {}},
        {"trailing text", TScriptedPeer::Frame(R"({"result":0,"description":"ok"} tail)"), 0, "ok"},
        {"not json", TScriptedPeer::Frame("<html>"), -1, bad},
        {"array", TScriptedPeer::Frame("[1,2]"), -1, bad},
        {"number", TScriptedPeer::Frame("7"), -1, bad},
        {"no result", TScriptedPeer::Frame(R"({"description":"текст ККТ"})"), -1, bad},
    };
    // All answers travel over one connection, so none of these failures closes the link.
    for (const Case &c : cases)
        Peer.Answer(c.raw);
    ASSERT_TRUE(ConnectToPeer());
    for (const Case &c : cases) {
        int shiftNum = 99;
        EXPECT_EQ(Client.GetShiftNumFromFN(shiftNum, TSessionEnd::Keep), c.code == 0) << c.name;
        EXPECT_EQ(Client.ErrorCode(), c.code) << c.name;
        EXPECT_EQ(Client.ErrorMessage(), c.message) << c.name;
        // shiftNum starts at 99 and is 0 after every case, including success without a shiftNum
        // field.
        EXPECT_EQ(shiftNum, 0) << c.name;
    }
}

TEST_F(ClientTest, NonJsonAnswerLeavesReadRawDataEmpty)
{
    Peer.Answer(TScriptedPeer::Frame("garbage"));
    Peer.Answer(TScriptedPeer::Frame("[1]"));
    ASSERT_TRUE(ConnectToPeer());
    EXPECT_FALSE(Client.GetCommonInfo(TSessionEnd::Keep));
    // A non-JSON answer leaves ReadRawData empty. An array is kept, pretty-printed with a
    // two-space indent, even though the command fails.
    EXPECT_TRUE(Client.ReadRawData().isEmpty());
    EXPECT_FALSE(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.ReadRawData(), QStringLiteral("[\n  1\n]"));
}

TEST_F(ClientTest, LinkFailuresEndTheCommandAndTheLink)
{
    // Each case either runs a peer script through a member pointer or sends raw bytes: a frame cut
    // to its first seven bytes, or a length prefix larger than the client accepts.
    struct Case { const char *name; void (TScriptedPeer::*script)(); QByteArray raw; };
    const Case cases[] = {
        {"closed after request", &TScriptedPeer::CloseAfterRequest, {}},
        {"read timeout", &TScriptedPeer::Silence, {}},
        {"closed mid-frame", nullptr, TScriptedPeer::Frame(R"({"result":0})").left(7)},
        {"oversize length", nullptr, QByteArray("\xff\xff\xff\xff", 4)},
    };
    for (const Case &c : cases) {
        TScriptedPeer peer;
        if (c.script)
            (peer.*c.script)();
        else
            peer.Answer(c.raw);
        TQZFRZorv740Protocol client;
        // The 200 ms read timeout keeps the silent case short.
        ASSERT_TRUE(client.Connect(StandInAddress("127.0.0.1", peer.Port(), {.Read = 200}))) << c.name;
        ASSERT_TRUE(client.OpenSession(StandInLogin()) == false) << c.name;
        EXPECT_EQ(client.ErrorCode(), -1) << c.name;
        EXPECT_FALSE(client.ErrorMessage().isEmpty()) << c.name;
        // A link failure closes the connection as well as failing the command.
        EXPECT_FALSE(client.Connection().Opened) << c.name;
        EXPECT_FALSE(client.Connected()) << c.name;
        // A closed link fails the next command locally, too.
        EXPECT_FALSE(client.GetCommonInfo(TSessionEnd::Keep)) << c.name;
        EXPECT_EQ(client.ErrorCode(), -1) << c.name;
    }
}

TEST(ClientConnect, RefusedPortAndReconnect)
{
    TQZFRZorv740Protocol client;
    quint16 closedPort;
    {
        TScriptedPeer unused; // a port that was free a moment ago
        // Nothing listens on closedPort once the peer is gone, so Connect fails with -1.
        closedPort = unused.Port();
    }
    EXPECT_FALSE(
        client.Connect(StandInAddress("127.0.0.1", closedPort, {.Connect = 500, .Read = 100, .Constant = 100})));
    EXPECT_EQ(client.ErrorCode(), -1);
    EXPECT_FALSE(client.ErrorMessage().isEmpty());
    EXPECT_FALSE(client.Connection().Opened);

    TScriptedPeer first;
    TScriptedPeer second;
    first.CloseAfterRequest();
    second.AnswerJson(SessionAnswer);
    ASSERT_TRUE(
        client.Connect(StandInAddress("127.0.0.1", first.Port(), {.Connect = 500, .Read = 100, .Constant = 100})));
    // Connecting while already connected replaces the link, and the session then opens on the
    // second peer.
    ASSERT_TRUE(
        client.Connect(StandInAddress("127.0.0.1", second.Port(), {.Connect = 500, .Read = 100, .Constant = 100})));
    EXPECT_TRUE(client.OpenSession(StandInLogin()));
    // Disconnect clears both the connection and the session.
    client.Disconnect();
    EXPECT_FALSE(client.Connection().Opened);
    EXPECT_FALSE(client.SessionInfo().Opened);
}

TEST(TcpClient, FrameCarriesBigEndianLength)
{
    TScriptedPeer peer;
    peer.CloseAfterRequest();
    TTcpClient tcp;
    tcp.Connect("127.0.0.1", peer.Port(), 500);
    // A 300-byte body needs more than one length byte, so the peer reads it back whole only if the
    // byte order agrees. The recorded request holds just the body.
    tcp.WriteFrame(QByteArray(300, 'x'));
    peer.Finish();
    ASSERT_EQ(peer.Requests().size(), 1);
    EXPECT_EQ(peer.Requests().first().size(), 300);
}

TEST_F(ClientTest, StatusAnswerReading)
{
    Peer.AnswerJson(QString::fromUtf8(R"({"result":0,"kktNum":"00123","programDate":"2025-09-22T00:00:00",
        "dateTime":"2024-03-05T14:07:09",
        "shiftInfo":{"isOpen":true,"num":17,"cash":150050,"check3":{"cash":100,"qty":2}},
        "checkInfo":{"status":2,"sum":999},
        "fnInfo":{"status":1,"fnNum":"7281440500012345","registration\u0421ount":2,"registrationCount":9,
                  "lastDoc":{"num":41,"dateTime":"2024-03-05T14:00:00"},"unsignedDocs":{"qty":3}},
        "extBase":{"total":4096,"free":1024}})").toUtf8());
    Peer.AnswerJson(R"({"result":0,"programDate":"2025-09-21T23:59:59","checkInfo":{"status":1},
        "paperPresence":false,"fnInfo":{"status":1}})");
    Peer.AnswerJson(R"({"result":5,"fnInfo":{"status":7},"programDate":"2024-05-01T00:00:00"})");
    ASSERT_TRUE(ConnectToPeer());

    ASSERT_TRUE(Client.GetStatusInfo(TSessionEnd::Keep));
    const TStatusInfo &status = Client.StatusInfo();
    // Paper and lid fields missing from the answer read as true.
    EXPECT_TRUE(status.PaperPresence);
    EXPECT_TRUE(status.LidIsClosed);
    EXPECT_EQ(status.DateTime.ToWireText(), QStringLiteral("2024-03-05T14:07:09"));
    EXPECT_TRUE(status.ShiftInfo.IsOpen);
    EXPECT_EQ(status.ShiftInfo.Num, 17);
    EXPECT_EQ(status.ShiftInfo.Cash.ToText(2), QStringLiteral("1500.50"));
    for (int index = 0; index < ctiCount; ++index) {
        EXPECT_EQ(status.ShiftInfo.Check[index].Qty, index == 3 ? 2 : 0) << index;
        EXPECT_EQ(status.ShiftInfo.Check[index].Cash.ToHundredths(), index == 3 ? 100 : 0) << index;
    }
    EXPECT_FALSE(status.CheckInfo.IsOpen);
    EXPECT_EQ(status.CheckInfo.Sum.ToText(2), QStringLiteral("9.99"));
    EXPECT_EQ(status.FNInfo.Status, fsFiscalMode);
    EXPECT_EQ(status.FNInfo.RegistrationCount, 2);
    EXPECT_EQ(status.FNInfo.LastDoc_Num, 41);
    EXPECT_EQ(status.FNInfo.UnsignedDocs_Qty, 3);
    EXPECT_EQ(status.ExtBaseTotal, 4096);
    EXPECT_EQ(status.ExtBaseFree, 1024);

    ASSERT_TRUE(Client.GetStatusInfo(TSessionEnd::Keep));
    // A program date of 2025-09-21T23:59:59 falls under the older numbering, where 1 means ready
    // for fiscalization. The first answer's 2025-09-22 used the newer one.
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsReadyForFiscalization);
    EXPECT_TRUE(Client.StatusInfo().CheckInfo.IsOpen);
    EXPECT_FALSE(Client.StatusInfo().PaperPresence);
    // Each answer rewrites the whole status, so fields it lacks are reset.
    EXPECT_EQ(Client.StatusInfo().ShiftInfo.Num, 0); // rewritten by the next answer

    EXPECT_FALSE(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), 5);
    // A failed answer still updates the status, and under the older numbering 7 is post-fiscal
    // mode.
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsPostFiscalMode);
}

TEST(FnStatusNumbering, FirmwareDateDecides)
{
    struct Case { int status; const char *programDate; TFNStatus expected; };
    // Newer firmware numbers the states 0 to 3, and older firmware uses 1, 3, 7 and 15. Any other
    // number is unknown, and an empty program date counts as older.
    const Case cases[] = {
        {0, "2025-10-01T00:00:00", fsReadyForFiscalization}, {1, "2025-10-01T00:00:00", fsFiscalMode},
        {2, "2025-10-01T00:00:00", fsPostFiscalMode}, {3, "2025-10-01T00:00:00", fsClosed},
        {7, "2025-10-01T00:00:00", fsUnknown},
        {1, "2024-01-01T00:00:00", fsReadyForFiscalization}, {3, "2024-01-01T00:00:00", fsFiscalMode},
        {7, "2024-01-01T00:00:00", fsPostFiscalMode}, {15, "2024-01-01T00:00:00", fsClosed},
        {2, "2024-01-01T00:00:00", fsUnknown}, {3, "", fsFiscalMode},
    };
    for (const Case &c : cases) {
        TScriptedPeer peer;
        peer.AnswerJson(QStringLiteral(R"({"result":0,"programDate":"%1","fnInfo":{"status":%2}})")
                            .arg(QLatin1String(c.programDate)).arg(c.status).toUtf8());
        TQZFRZorv740Protocol client;
        ASSERT_TRUE(client.Connect(StandInAddress("127.0.0.1", peer.Port(), {.Connect = 500, .Read = 1000})));
        ASSERT_TRUE(client.GetStatusInfo(TSessionEnd::Keep));
        EXPECT_EQ(client.StatusInfo().FNInfo.Status, c.expected) << c.status << " " << c.programDate;
    }
}

TEST_F(ClientTest, CommonInfoCountersAndClock)
{
    Peer.AnswerJson(R"({"result":0,"model":"Зорвик-740Ф","cpl":[32,42,48],"maxGoodsSum":100000000,
        "wifi":{"status":2,"ver":"1.4"},"dpl":1.5})");
    Peer.AnswerJson(R"({"result":0})");
    Peer.AnswerJson(R"({"result":0,"shiftNum":"12"})");
    Peer.AnswerJson(R"({"result":0})");
    Peer.AnswerJson(R"({"result":0,"dateTime":"2023-11-02T00:00:00"})");
    Peer.AnswerJson(R"({"result":0})");
    ASSERT_TRUE(ConnectToPeer());

    ASSERT_TRUE(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.CommonInfo().Model, QStringLiteral("Зорвик-740Ф"));
    EXPECT_EQ(Client.CommonInfo().Cpl, (QList<int>{32, 42, 48}));
    // maxGoodsSum is in hundredths, and the next empty answer clears Model and Cpl.
    EXPECT_EQ(Client.CommonInfo().MaxGoodsSum.ToText(2), QStringLiteral("1000000.00"));
    EXPECT_EQ(Client.CommonInfo().WiFi_status, 2);
    EXPECT_EQ(Client.CommonInfo().WiFi_ver, QStringLiteral("1.4"));
    EXPECT_EQ(Client.CommonInfo().Dpl, 2); // halves to even
    ASSERT_TRUE(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_TRUE(Client.CommonInfo().Cpl.isEmpty());
    EXPECT_TRUE(Client.CommonInfo().Model.isEmpty());

    int shiftNum = -5;
    // A shift number sent as the string "12" is accepted.
    ASSERT_TRUE(Client.GetShiftNumFromFN(shiftNum, TSessionEnd::Keep));
    EXPECT_EQ(shiftNum, 12);

    TDateTime clock = *TDateTime::EncodeDate(2020, 1, 1);
    ASSERT_TRUE(Client.GetDateTime(clock, TSessionEnd::Keep));
    EXPECT_EQ(clock, *TDateTime::EncodeDate(2020, 1, 1)); // absent: the caller's value stays
    ASSERT_TRUE(Client.GetDateTime(clock, TSessionEnd::Keep));
    EXPECT_EQ(clock, *TDateTime::EncodeDate(2023, 11, 2));

    const TDateTime moment = *TDateTime::EncodeDate(2025, 1, 31) + *TDateTime::EncodeTime(9, 5, 0);
    ASSERT_TRUE(Client.SetDateTime(moment, TSessionEnd::Keep));
    Peer.Finish();
    // GetShiftNumFromFN sends the third request, GetCounters, with fullFnReport false. The sixth
    // request, SetDateTime, writes the moment as "yyyy-MM-ddThh:mm:ss".
    const TJsonValue counters = ParseRequest(Peer.Requests()[2]);
    EXPECT_EQ(counters["command"], "GetCounters");
    EXPECT_EQ(counters["fullFnReport"], false);
    const TJsonValue set = ParseRequest(Peer.Requests()[5]);
    EXPECT_EQ(set["command"], "SetDateTime");
    EXPECT_EQ(set["dateTime"], "2025-01-31T09:05:00");
}

TEST(DeviceDateTime, ParsesByPosition)
{
    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return *TDateTime::EncodeDate(y, mo, d) + *TDateTime::EncodeTime(h, mi, s);
    };
    struct Case { const char *text; TDateTime expected; };
    // Fields are read by position, so any separator works and surrounding whitespace is trimmed.
    // An all-zero or zero-month date gives an empty value. An invalid date keeps only the time, as
    // February 30 shows, and an invalid or incomplete time keeps only the date, as hour 25,
    // "14:07" and "1x" show. Text too short for a date gives an empty value.
    const Case cases[] = {
        {"2023-11-02T00:00:00", at(2023, 11, 2)},
        {" 2024-03-05T14:07:09 ", at(2024, 3, 5, 14, 7, 9)},
        {"2024/03/05 14.07.09", at(2024, 3, 5, 14, 7, 9)},
        {"0000-00-00T00:00:00", TDateTime()},
        {"2000-00-00T00:00:00", TDateTime()},
        {"", TDateTime()},
        {"2023-02-30T10:00:00", *TDateTime::EncodeTime(10, 0, 0)},
        {"2023-02-28T25:00:00", at(2023, 2, 28)},
        {"2023-02-28", at(2023, 2, 28)},
        {"garbage", TDateTime()},
        {"\t2024-03-05T14:07\n", at(2024, 3, 5)},
        {"2024-03-05T1x:07:09", at(2024, 3, 5)},
        {"2024-0", TDateTime()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ParseDeviceDateTime(QString::fromLatin1(c.text)), c.expected) << c.text;
        // Read from an answer, the same text is taken from its bytes.
        EXPECT_EQ(ReadDeviceDateTime(TJsonValue{{"d", c.text}}, u"d"), c.expected) << c.text;
    }
    // Text that is not ASCII (a no-break space is trimmed) or not a string.
    EXPECT_EQ(ReadDeviceDateTime(TJsonValue{{"d", "\u00a02024-03-05T14:07:09"}}, u"d"), at(2024, 3, 5, 14, 7, 9));
    // A number in place of a string gives an empty value.
    EXPECT_EQ(ReadDeviceDateTime(TJsonValue{{"d", 20240305}}, u"d"), TDateTime());
}

TEST(TraceMask, HidesSecretsAtAnyDepth)
{
    const TJsonValue message = *TJson::Parse(QByteArray(
        R"({"command":"WriteConfig","authHash":"abc","connectionPassword":"Talvoni","login":"admin",
            "users":[{"login":"u","pasw":"1"},{"password":"2","pasw":5}],"Data":"QUJDRA=="})"));
    const QString masked = TraceText(message, TJsonStyle::Compact);
    // Values of authHash, connectionPassword, password and pasw are masked at any depth, whatever
    // their type. login and command are kept. Data is replaced by its length in characters.
    EXPECT_EQ(masked, QStringLiteral(R"({"command":"WriteConfig","authHash":"********",)"
                                     R"("connectionPassword":"********","login":"admin",)"
                                     R"("users":[{"login":"u","pasw":"********"},{"password":"********","pasw":"********"}],)"
                                     R"("Data":"<8 символов>"})"));
}
