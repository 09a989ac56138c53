/*
 * Checks that each service command of the register client builds the expected request, and that
 * the key-exchange calls copy their answers into the caller's buffers. The first test runs every
 * call through SentRequest and compares the command name, whether closeSession is present, and the
 * body. The second test queues four scripted answers on a peer, which are consumed one per call in
 * order. A fifth call then comes after the peer has closed.
 */
#include "CommandTestSupport.h"

namespace {

using Client = TQZFRZorv740Protocol;

} // namespace

TEST(ServiceCommands, Requests)
{
    QByteArray challenge("ch\xE9", 3); // opaque bytes, one character each on the wire
    QByteArray sid;
    QByteArray ctrl;
    QByteArray msg;
    QByteArray rand;
    QByteArray hash;
    // Each row pairs a call with its command, its body and whether closeSession is present.
    // ResetKkt, ResetDbgFn, CheckConnect and the TSPIOT calls carry it even with
    // TSessionEnd::Keep; only WiFiProg goes without it.
    struct Case { const char *name; std::function<void(Client &)> run; const char *command; const char *body; bool closes; };
    // Mode 0 and mode -1 both send an empty body, while mode 2 is sent as "mode".
    const Case cases[] = {
        {"restart", [](Client &c) { c.ResetKkt(0, TSessionEnd::Close); }, "ResetKkt", "{}", true},
        {"negative mode", [](Client &c) { c.ResetKkt(-1, TSessionEnd::Close); }, "ResetKkt", "{}", true},
        {"mode", [](Client &c) { c.ResetKkt(2, TSessionEnd::Close); }, "ResetKkt", R"({"mode":2})", true},
        {"debug drive", [](Client &c) { c.ResetDebugFN(TSessionEnd::Keep); }, "ResetDbgFn", "{}", true},
        {"wifi", [](Client &c) { c.WiFiProg(QStringLiteral("/ext/bin")); }, "WiFiProg", R"({"path":"/ext/bin"})",
         false},
        {"reach", [](Client &c) { c.CheckConnectURL(QStringLiteral("f1.taxcom.ru"), 7777, TSessionEnd::Keep); },
         "CheckConnect", R"({"url":"f1.taxcom.ru","port":7777})", true},
        {"set challenge", [&](Client &c) { c.TSPIOTSetChallenge(challenge, TSessionEnd::Keep); }, "TSPIOTSetChallenge",
         "{\"rsp_get_chlg_val\":\"ch\xC3\xA9\"}", true},
        {"check challenge", [&](Client &c) { c.TSPIOTCheckChallenge("resp", sid, TSessionEnd::Keep); },
         "TSPIOTCheckChallenge", R"({"rsp_chk_chlg_val":"resp"})", true},
        {"set key message", [&](Client &c) { c.TSPIOTSetDKMsg("m1", "h", ctrl, TSessionEnd::Keep); }, "TSPIOTSetDKMsg",
         R"({"dk_msg1":"m1","hash":"h"})", true},
        {"get key message", [&](Client &c) { c.TSPIOTGetDKMsg("c", msg, rand, hash, TSessionEnd::Keep); },
         "TSPIOTGetDKMsg", R"({"dk_ctrl":"c"})", true},
    };
    for (const Case &c : cases) {
        const TJsonValue request = SentRequest(c.run);
        EXPECT_EQ(request["command"], c.command) << c.name;
        EXPECT_EQ(request.contains("closeSession"), c.closes) << c.name;
        EXPECT_EQ(Body(request), Json(c.body)) << c.name;
    }
}

TEST(ServiceCommands, KeyExchangeAnswers)
{
    TPeerClient bench;
    // These answers are used in the order of the calls below. After the last request the peer
    // closes the connection, so the fifth call gets no answer.
    bench.Peer.AnswerJson("{\"result\":0,\"req_chk_chlg_val\":\"q\xC3\xBF\"}");
    bench.Peer.AnswerJson(R"({"result":0,"x_fn_sid":"sid"})");
    bench.Peer.AnswerJson(R"({"result":3,"dk_ctrl":"ctl"})");
    bench.Peer.AnswerJson(R"({"result":0,"hash":"h"})");
    bench.Peer.CloseAfterRequest();
    ASSERT_TRUE(bench.Connect());

    QByteArray challenge("c");
    ASSERT_TRUE(bench.Client.TSPIOTSetChallenge(challenge, TSessionEnd::Keep));
    // The answer's two bytes C3 BF come back as the single byte FF, which reverses the request
    // encoding shown above.
    EXPECT_EQ(challenge, QByteArray("q\xFF"));
    QByteArray sid;
    ASSERT_TRUE(bench.Client.TSPIOTCheckChallenge("r", sid, TSessionEnd::Keep));
    EXPECT_EQ(sid, QByteArray("sid"));
    QByteArray ctrl;
    // A nonzero result, here 3, makes the call return false.
    EXPECT_FALSE(bench.Client.TSPIOTSetDKMsg("m", "h", ctrl, TSessionEnd::Keep));
    EXPECT_EQ(ctrl, QByteArray("ctl")); // an answer was received: read whatever "result" is

    QByteArray msg("old");
    QByteArray rand("old");
    QByteArray hash("old");
    ASSERT_TRUE(bench.Client.TSPIOTGetDKMsg("c", msg, rand, hash, TSessionEnd::Keep));
    // Members missing from the answer empty the output buffers instead of leaving "old" in them.
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_TRUE(rand.isEmpty());
    EXPECT_EQ(hash, QByteArray("h"));

    challenge = "mine";
    EXPECT_FALSE(bench.Client.TSPIOTSetChallenge(challenge, TSessionEnd::Keep));
    // -1 is the code for a call that got no answer from the peer.
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_EQ(challenge, QByteArray("mine")); // a local failure keeps the caller's value
}
