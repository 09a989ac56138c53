/*
 * Checks that one emulator host keeps serving under bad input and injected faults. It covers
 * oversized, truncated, split and joined frames, answer delays and odd answer modes set through
 * Host.Faults(), per-connection sessions, traffic recording, stopping and restarting the host, and
 * every command given parameters of the wrong kind. Header and RequestBody build raw frames by
 * hand: a 4-byte big-endian length followed by a JSON body. Most tests use a bystander connection
 * to show that one client's trouble does not reach another.
 */
#include "EmulatorFixture.h"

#include "emulator/ServerFraming.h"

#include <QtEndian>

#include <limits>

namespace {

// Writes the length as 4 big-endian bytes, for example 1000 becomes 00 00 03 E8. Any value can be
// written, including lengths the server refuses.
QByteArray Header(quint32 size)
{
    QByteArray header(4, Qt::Uninitialized);
    qToBigEndian<quint32>(size, header.data());
    return header;
}

// Builds only the JSON body, with the client's own AuthHash so the request belongs to its session.
// Frame or SendFrame adds the length prefix.
QByteArray RequestBody(const TRawFrameClient &client, const char *command)
{
    return TJson::Serialize({{"command", command}, {"authHash", client.AuthHash.toStdString()}}).toUtf8();
}

using TRobustnessTest = TEmulatorTest;

TEST_F(TRobustnessTest, HostileFramesDoNotDisturbOtherConnections)
{
    TRawFrameClient &bystander = SessionClient();

    // A declared length above MaxBodySize is refused at once by closing the connection. A shorter
    // incomplete frame leaves the connection open, waiting for the rest.
    struct TCase { const char *Name; QByteArray Bytes; bool ClosedByRegister; };
    const TCase cases[] = {
        {"length above the cap", Header(0xFFFFFFFFu) + "{}", true},
        {"length just above the frame limit", Header(TServerFraming::MaxBodySize + 1), true},
        {"truncated frame", Header(1000) + "{\"command\":", false},
        {"header only", Header(20), false},
        {"half a header", QByteArray("\x00\x00", 2), false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TRawFrameClient hostile;
            ASSERT_TRUE(hostile.Connect(Host.Port()));
            hostile.SendBytes(c.Bytes);
            if (c.ClosedByRegister)
                EXPECT_TRUE(hostile.WaitClosed());
            else
                EXPECT_FALSE(hostile.ReadFrame(100)); // still waiting for the rest
        } // the hostile client goes away mid-frame
        // After each hostile client disconnects, the bystander's session must still answer.
        EXPECT_EQ(bystander.Command(QStringLiteral("GetCounters"))["result"], 0);
    }
    // A new session after all cases shows the listener still accepts connections.
    EXPECT_EQ(SessionClient().Command(QStringLiteral("GetStatus"))["result"], 0);
}

TEST_F(TRobustnessTest, FramesSplitOrJoinedInTheStreamAreAnsweredInOrder)
{
    TRawFrameClient &client = SessionClient();
    const QByteArray first = TRawFrameClient::Frame(RequestBody(client, "GetCounters"));
    const QByteArray second = TRawFrameClient::Frame(RequestBody(client, "GetDateTime"));

    // Sending one byte at a time checks that the header and body are put back together across many
    // reads.
    for (char byte : first)
        client.SendBytes(QByteArray(1, byte));
    EXPECT_TRUE(TJson::Parse(client.ReadFrame().value_or(QByteArray())).value_or(TJsonValue()).contains("shiftNum"));

    // Two whole frames plus the first 3 bytes of a third. Those 3 bytes are less than the 4-byte
    // header, so they must wait in the buffer while the two answers come back in order.
    client.SendBytes(first + second + first.left(3));
    EXPECT_TRUE(TJson::Parse(client.ReadFrame().value_or(QByteArray())).value_or(TJsonValue()).contains("shiftNum"));
    EXPECT_TRUE(TJson::Parse(client.ReadFrame().value_or(QByteArray())).value_or(TJsonValue()).contains("dateTime"));
    client.SendBytes(first.mid(3));
    EXPECT_TRUE(TJson::Parse(client.ReadFrame().value_or(QByteArray())).value_or(TJsonValue()).contains("shiftNum"));
}

TEST_F(TRobustnessTest, SeveralClientsKeepTheirOwnSessions)
{
    std::vector<TRawFrameClient *> clients;
    for (int i = 0; i < 8; ++i)
        clients.push_back(&SessionClient());
    for (int round = 0; round < 3; ++round)
        for (TRawFrameClient *client : clients)
            EXPECT_EQ(client->Command(QStringLiteral("GetStatus"))["result"], 0);
    // After this call client 3's session is gone while client 4's still answers, so sessions
    // belong to each connection, not to the register as a whole.
    clients[3]->Command(QStringLiteral("GetCounters"), TJsonValue::object(), true);
    EXPECT_EQ(clients[3]->Command(QStringLiteral("GetStatus"))["result"], rcSessionNotOpen);
    EXPECT_EQ(clients[4]->Command(QStringLiteral("GetStatus"))["result"], 0);
}

TEST_F(TRobustnessTest, AnswerDelayHoldsTheAnswerBack)
{
    TRawFrameClient &client = SessionClient();
    // With a 400 ms delay, a 50 ms read gets nothing, while the default read waits long enough for
    // the late answer.
    Host.Faults().SetAnswerDelayMs(400);
    client.SendFrame(RequestBody(client, "GetCounters"));
    EXPECT_FALSE(client.ReadFrame(50));
    const std::optional<QByteArray> late = client.ReadFrame();
    ASSERT_TRUE(late);
    EXPECT_EQ(TJson::Parse(*late).value_or(TJsonValue())["result"], 0);
    Host.Faults().SetAnswerDelayMs(0);
    EXPECT_EQ(client.Command(QStringLiteral("GetCounters"))["result"], 0);
}

TEST_F(TRobustnessTest, GarbageAndArrayAnswersUntilSetBack)
{
    TRawFrameClient &client = SessionClient();

    Host.Faults().SetAnswerMode(amGarbage);
    // Two rounds show the garbage mode lasts until it is set back: each answer is a non-empty
    // frame that does not parse as JSON.
    for (int i = 0; i < 2; ++i) {
        client.SendFrame(RequestBody(client, "GetStatus"));
        const std::optional<QByteArray> garbage = client.ReadFrame();
        ASSERT_TRUE(garbage);
        EXPECT_FALSE(garbage->isEmpty());
        EXPECT_FALSE(TJson::Parse(*garbage));
    }

    // In array mode the usual answer object comes wrapped as the first element of a JSON array.
    Host.Faults().SetAnswerMode(amArray);
    client.SendFrame(RequestBody(client, "GetCounters"));
    const TJsonValue array = TJson::Parse(client.ReadFrame().value_or(QByteArray())).value_or(TJsonValue());
    ASSERT_TRUE(array.is_array());
    EXPECT_EQ(array.at(0).value("result", -1), 0);

    Host.Faults().SetAnswerMode(amNormal);
    EXPECT_EQ(client.Command(QStringLiteral("GetCounters"))["result"], 0);
}

TEST_F(TRobustnessTest, CloseMidFrameSendsPartOfTheAnswerAndCloses)
{
    TRawFrameClient &client = SessionClient();
    TRawFrameClient &other = SessionClient();
    Host.Faults().SetAnswerMode(amCloseMidFrame);
    client.SendFrame(RequestBody(client, "GetStatus"));
    EXPECT_FALSE(client.ReadFrame());
    EXPECT_TRUE(client.WaitClosed());
    const QByteArray received = client.Pending();
    ASSERT_GE(received.size(), 4);
    // The header declares a body longer than zero, but fewer body bytes than declared arrive
    // before the register closes.
    const quint32 declared = qFromBigEndian<quint32>(received.constData());
    EXPECT_GT(declared, 0u);
    EXPECT_GT(received.size() - 4, 0);
    EXPECT_LT(quint32(received.size() - 4), declared);

    Host.Faults().SetAnswerMode(amNormal);
    // The other connection, used only after the mode is set back, still gets a normal answer.
    EXPECT_EQ(other.Command(QStringLiteral("GetStatus"))["result"], 0);
}

TEST_F(TRobustnessTest, ChosenCommandsAreRefusedWithTheChosenCodeAndText)
{
    TRawFrameClient &client = SessionClient();
    Host.Faults().RefuseCommand(QStringLiteral("GetStatus"), 77, QStringLiteral("Крышка открыта"));
    TJsonValue refused = client.Command(QStringLiteral("GetStatus"));
    // The whole answer is compared, so a refusal carries exactly result and description and
    // nothing else. Other commands are not affected.
    EXPECT_EQ(refused, TJsonValue({{"result", 77}, {"description", "Крышка открыта"}}));
    EXPECT_EQ(client.Command(QStringLiteral("GetCounters"))["result"], 0);

    // Refusing OpenSession leaves this client without a session, so its next command gets
    // rcSessionNotOpen. ClearRefusals lifts both refusals.
    Host.Faults().RefuseCommand(QStringLiteral("OpenSession"), 5, QStringLiteral("ККТ занята"));
    TRawFrameClient &late = Connect();
    TJsonValue refusedOpen = late.OpenSession();
    EXPECT_EQ(refusedOpen["result"], 5);
    EXPECT_EQ(late.Command(QStringLiteral("GetCounters"))["result"], rcSessionNotOpen);

    Host.Faults().ClearRefusals();
    EXPECT_EQ(client.Command(QStringLiteral("GetStatus"))["result"], 0);
    EXPECT_EQ(late.OpenSession()["result"], 0);
}

TEST_F(TRobustnessTest, TrafficIsRecorded)
{
    TRawFrameClient &client = SessionClient();
    client.Command(QStringLiteral("GetDateTime"));
    // The "not json" frame counts as a request, which makes 4 in all, but it has no command, so
    // Commands lists only the three named ones.
    client.SendFrame("not json");
    client.ReadFrame();
    client.Command(QStringLiteral("SetDateTime"), {{"dateTime", "2030-01-01T00:00:00"}});

    const TEmulatorFaults &faults = Host.Faults();
    EXPECT_EQ(faults.ConnectionCount(), 1);
    EXPECT_EQ(faults.RequestCount(), 4);
    EXPECT_EQ(faults.Commands(), QStringList({"OpenSession", "GetDateTime", "SetDateTime"}));
    TJsonValue last = faults.LastRequest();
    EXPECT_EQ(last["command"], "SetDateTime");
    EXPECT_EQ(last["dateTime"], "2030-01-01T00:00:00");
    EXPECT_EQ(last["authHash"], client.AuthHash.toStdString());

    // faults is a const reference to the same object that ClearTraffic changes, so it sees the
    // counts reset.
    Host.Faults().ClearTraffic();
    EXPECT_EQ(faults.RequestCount(), 0);
    EXPECT_TRUE(faults.Commands().isEmpty());
}

TEST(TEmulatorHostTest, StopsAndStartsAgainAndReportsBindFailures)
{
    TEmulatorHost host;
    ASSERT_TRUE(host.Start());
    const quint16 port = host.Port();
    EXPECT_NE(port, 0);

    TEmulatorOptions clash;
    // Asking for the port of a running host must fail with error text, and an address that cannot
    // be resolved must fail as well.
    clash.Port = port;
    TEmulatorHost second(clash);
    QString error;
    EXPECT_FALSE(second.Start(&error));
    EXPECT_FALSE(error.isEmpty());

    TEmulatorOptions badAddress;
    badAddress.BindAddress = QStringLiteral("no-such-address");
    EXPECT_FALSE(TEmulatorHost(badAddress).Start());

    // After Stop the old port refuses connections. Start may pick a different port, so host.Port()
    // is read again.
    host.Stop();
    TRawFrameClient refused;
    EXPECT_FALSE(refused.Connect(port));
    ASSERT_TRUE(host.Start());
    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(host.Port()));
    EXPECT_EQ(client.OpenSession()["result"], 0);
}

} // namespace

namespace {

// Every command with every parameter of a kind it does not expect: each
// answer is a refusal or a success with a "result", and the register stays
// up. (The restarting commands are left out.)
TEST_F(TRobustnessTest, EveryCommandSurvivesParametersOfTheWrongKind)
{
    const char *const commands[] = {
        "GetCommonInfo", "GetStatus", "GetCounters", "GetDateTime", "SetDateTime", "GetRegistrationInfo",
        "RegisterKKT", "CloseFN", "OpenShift", "CloseShift", "BringMoney", "WithdrawMoney",
        "ReportStatusOfSettlements", "PrintReport", "PrintDocFromFN", "GetFnDocument", "ReportFnRegistration",
        "OpenCheck", "AddGoods", "CloseCheck", "GetCheckStatus", "RepeatPrint", "ResetCheck", "CheckMarkingCode",
        "GetMarkingCodeCheckResult", "AcceptMarkingCode", "RejectMarkingCode", "AbortMarkingCodeChecking",
        "ClearMarkingCodeValidationTable", "FnOfflineConfirm", "ListFolder", "ReadFile", "WriteFile", "RemoveFile",
        "WiFiProg", "CheckConnect", "TSPIOTSetChallenge", "TSPIOTCheckChallenge", "TSPIOTSetDKMsg", "TSPIOTGetDKMsg",
        "Print", "OpenBox", "Beep", "PrintEgaisSlip"};
    const char *const keys[] = {
        "dateTime", "number", "reason", "owner", "kkt", "ofd", "taxSystem", "cashierInfo", "printDoc", "filename",
        "cash", "reportCode", "fiscalDocNum", "checkID", "checkType", "correctionInfo", "productName", "qty", "price",
        "taxCode", "paymentFormCode", "productTypeCode", "sum", "mcInfo", "payment", "roundingSum", "checkCount",
        "fullReset", "mc", "plannedStatus", "isForming", "isAccept", "Path", "Data", "path", "url", "port", "text",
        "string", "playingTime", "repeatCount", "dk_ctrl"};
    // The values are null, a string, a negative number, the signed and unsigned 64-bit maximums, a
    // huge double, an array holding a number above 32 bits, and a nested object that has an
    // "offline" member.
    const TJsonValue values[] = {nullptr,
                                 "text",
                                 -1,
                                 std::numeric_limits<qint64>::max(),
                                 std::numeric_limits<quint64>::max(),
                                 1e300,
                                 TJsonValue::array({4294967297LL, "a", TJsonValue::object()}),
                                 {{"a", {{"b", TJsonValue::array()}}}, {"offline", "yes"}}};
    TRawFrameClient &client = SessionClient();
    // The second pass opens a shift, a receipt and marking first, so each command also reaches the
    // branches that need those states.
    for (bool busy : {false, true}) {
        if (busy)
            Host.WithState([](TRegisterState &state) {
                state.Shift.IsOpen = true;
                state.Shift.LastOpen = state.NowDateTime();
                state.Receipt.Status = rsOpen;
                state.Marking.Active = true;
            });
        for (const TJsonValue &value : values) {
            // Every key gets the same value in one request, so each command sees its own
            // parameters in the wrong kind at once.
            TJsonValue members = TJsonValue::object();
            for (const char *key : keys)
                members[key] = value;
            for (const char *command : commands) {
                SCOPED_TRACE(std::string(command) + " " + value.dump());
                const TJsonValue answer = client.Command(QString::fromLatin1(command), members);
                // ASSERT stops at the first answer that is not an object, because later commands
                // would be judged on a broken connection.
                ASSERT_TRUE(answer.is_object());
                EXPECT_TRUE(answer["result"].is_number_integer());
            }
        }
    }
    // A new session at the end shows the register is still up after all the bad requests.
    EXPECT_EQ(SessionClient().Command(QStringLiteral("GetStatus"))["result"], 0);
}

} // namespace
