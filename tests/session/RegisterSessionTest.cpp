// The register session both front ends stand on, against the stand-in
// register: what it records of each failure, what it tells its host and
// when, and that a lost answer is probed once and never sent again.
#include "session/RegisterSession.h"
#include "emulator/EmulatorHost.h"
#include "fiscal/FiscalOutcome.h"
#include "support/StandInLogin.h"

#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A host that runs every exchange on the calling thread and writes down
// what it was told.
class TRecordingHost : public TSessionHost
{
public:
    // Runs the exchange at once on the calling thread and passes its result back, so every
    // notification below lands in Told before Run or Open returns, in the order the session sent
    // it.
    bool Exchange(TQZFRZorv740Protocol &, const std::function<bool()> &exchange) override { return exchange(); }
    // Each notification becomes one fixed phrase, with the flag choosing the wording, so a test
    // can compare Told with the exact sequence the session told its host.
    void Connected(bool connected) override { Told << (connected ? u"connected"_s : u"no connection"_s); }
    void Failed(bool probing) override { Told << (probing ? u"failed, probing"_s : u"failed"_s); }
    void Probed(bool reached) override { Told << (reached ? u"probed"_s : u"probed, unreached"_s); }

    QStringList Told;
};

// The cashier used by both the shift opening and the shift closing below.
const TCashierInfo Cashier{u"Иванов"_s, QString()};

class RegisterSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(Host.Start(&error)) << error.toStdString();
    }

    // The emulator's address and port with the login it accepts; a different connection password
    // passes TCP but fails the session stage, as the refused case shows.
    TConnectionParams Params(const QString &connectionPassword = u"Talvoni"_s) const
    {
        TConnectionParams params = StandInAddress(Host.Address(), Host.Port());
        params.ConnectionPassword = connectionPassword;
        params.UserLogin = u"admin"_s;
        params.UserPass = u"30"_s;
        return params;
    }

    // Opens the shift on an opened session with its outcome probe.
    static bool OpenShift(TRegisterSession &session)
    {
        // The status is read with TSessionEnd::Keep so the session stays open and the status
        // before the command can be handed to ShiftProbe, which compares the register's state
        // against it if the answer to OpenShift is lost.
        if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
            return false;
        const TStatusInfo before = session.Client().StatusInfo();
        int shiftNum = 0;
        return session.Run(
            [&](TQZFRZorv740Protocol &client) {
                return client.OpenShift(Cashier, shiftNum, true, QString(), TSessionEnd::Keep);
            },
            TFailureHeadline::None, TFiscalOutcome::ShiftProbe(true, before));
    }

    TEmulatorHost Host;
    TRecordingHost Recorder;
};

TEST_F(RegisterSessionTest, AFailedConnectionOrSessionIsRecordedWithItsStage)
{
    // Listening and then closing at once yields a port nothing listens on, so the session fails at
    // the Connect stage with code -1 and the host hears "no connection" before "failed".
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    TConnectionParams nowhere = Params();
    nowhere.TcpPort = closed.serverPort();
    closed.close();
    TRegisterSession unreachable(nowhere, &Recorder);
    EXPECT_FALSE(unreachable.Open());
    EXPECT_EQ(unreachable.Stage(), TSessionStage::Connect);
    EXPECT_EQ(unreachable.ErrorCode(), -1);
    EXPECT_EQ(Recorder.Told, (QStringList{u"no connection"_s, u"failed"_s}));

    Recorder.Told.clear();
    // With a wrong connection password the TCP link succeeds, so the host hears "connected", and
    // the session stage then fails with a positive code from the register.
    TRegisterSession refused(Params(u"wrong"_s), &Recorder);
    EXPECT_FALSE(refused.Open());
    EXPECT_EQ(refused.Stage(), TSessionStage::Session);
    EXPECT_GT(refused.ErrorCode(), 0) << "the register's own code";
    EXPECT_EQ(Recorder.Told, (QStringList{u"connected"_s, u"failed"_s}));
}

TEST_F(RegisterSessionTest, ARefusalAndACommandTheRegisterAnsweredAreNotProbed)
{
    TRegisterSession session(Params(), &Recorder);
    ASSERT_TRUE(session.Open());
    // Refuse returns false, records the Refusal stage and formats the text as "(-1) " followed by
    // the text given.
    EXPECT_FALSE(session.Refuse(u"Смена уже открыта"_s));
    EXPECT_EQ(session.Stage(), TSessionStage::Refusal);
    EXPECT_EQ(session.ErrorLine(), u"(-1) Смена уже открыта"_s);
    EXPECT_FALSE(session.Client().SessionInfo().Opened) << "a failure closes the session";

    TRegisterSession closing(Params(), &Recorder);
    ASSERT_TRUE(closing.Open());
    Recorder.Told.clear();
    int shiftNum = 0;
    // The register answers CloseShift with an error, since no shift was opened; with an answer
    // there is nothing to probe, so the outcome line stays empty and only "failed" is told.
    EXPECT_FALSE(closing.Run(
        [&](TQZFRZorv740Protocol &client) {
            return client.CloseShift(Cashier, shiftNum, true, QString(), TSessionEnd::Keep);
        },
        TFailureHeadline::None, TFiscalOutcome::ShiftProbe(false, {})));
    EXPECT_EQ(closing.Stage(), TSessionStage::Command);
    EXPECT_EQ(closing.Headline(), TFailureHeadline::None);
    EXPECT_GT(closing.ErrorCode(), 0);
    EXPECT_EQ(closing.Outcome().Line, QString());
    EXPECT_EQ(Recorder.Told, (QStringList{u"failed"_s}));
}

TEST_F(RegisterSessionTest, ALostAnswerIsProbedOnceOnAFreshConnectionAndNeverSentAgain)
{
    const struct
    {
        const char *Name;
        TDropMoment Moment;
        TOutcomeKind Kind;
    } cases[] = {
        {"performed, then the link dropped", dmAfterPerforming, okDone},
        {"dropped before it was performed", dmBeforePerforming, okNotDone},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own host, so the dropped-connection fault and the command log of one
        // case cannot reach the other.
        TEmulatorHost host;
        ASSERT_TRUE(host.Start());
        // The link drops either after OpenShift was performed or before it, and the probe must
        // report okDone or okNotDone to match.
        host.Faults().DropConnection({.Command = u"OpenShift"_s, .Moment = c.Moment});
        TConnectionParams params = Params();
        params.TcpPort = host.Port();
        TRecordingHost recorder;
        TRegisterSession session(params, &recorder);
        ASSERT_TRUE(session.Open());
        EXPECT_FALSE(OpenShift(session));
        EXPECT_EQ(session.Stage(), TSessionStage::Command);
        EXPECT_EQ(session.Outcome().Kind, c.Kind) << session.Outcome().Line.toStdString();
        // "failed, probing" followed by a single "probed": the outcome is learned on one fresh
        // connection.
        EXPECT_EQ(recorder.Told, (QStringList{u"connected"_s, u"failed, probing"_s, u"probed"_s}));
        EXPECT_FALSE(session.Client().Connected()) << "the failed connection is given up";
        // OpenShift appears once in the command log, so the probe only reads state and never sends
        // the command again.
        EXPECT_EQ(host.Faults().Commands().count(u"OpenShift"_s), 1);
    }
}

TEST_F(RegisterSessionTest, WithoutAHostEveryExchangeRunsHere)
{
    // Without a host pointer the session runs each exchange itself, and the shift still opens.
    TRegisterSession session(Params());
    ASSERT_TRUE(session.Open());
    EXPECT_TRUE(OpenShift(session));
    // Closing ends the register session and resets the stage to None.
    session.Close();
    EXPECT_FALSE(session.Client().SessionInfo().Opened);
    EXPECT_EQ(session.Stage(), TSessionStage::None);
}

} // namespace
