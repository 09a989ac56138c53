// The register's drop switches, seen through the real client: the aimed
// request loses its connection before or after it is performed, the client
// knows the request went out, and a refused connection is no lost answer.

#include "ClientFixture.h"

#include "emulator/RegisterState.h"
#include "support/StandInLogin.h"

namespace {

class ConnectionDropTest : public TClientTest
{
protected:
    bool ShiftOpen()
    {
        bool open = false;
        Register.WithState([&](TRegisterState &state) { open = state.Shift.IsOpen; });
        return open;
    }

    bool OpenShift()
    {
        int num = 0;
        return Client.OpenShift({}, num, true, {}, TSessionEnd::Keep);
    }
    bool CloseShift()
    {
        int num = 0;
        return Client.CloseShift({}, num, true, {}, TSessionEnd::Keep);
    }
};

TEST_F(ConnectionDropTest, TheAimedOccurrenceLosesItsAnswerBeforeOrAfterBeingPerformed)
{
    for (const TDropMoment moment : {dmBeforePerforming, dmAfterPerforming}) {
        SCOPED_TRACE(int(moment));
        Register.Faults().ClearTraffic();
        Register.Faults().DropConnection({.Command = QStringLiteral("OpenShift"), .Moment = moment, .Occurrence = 2});
        ASSERT_TRUE(Session());
        ASSERT_OK(OpenShift());
        ASSERT_OK(CloseShift());
        EXPECT_FALSE(OpenShift());
        EXPECT_EQ(Client.ErrorCode(), -1);
        EXPECT_TRUE(Client.AnswerLost());
        EXPECT_EQ(ShiftOpen(), moment == dmAfterPerforming);
        EXPECT_EQ(Register.Faults().Commands().count(QStringLiteral("OpenShift")), 2);

        // It fires once: the register answers again on a new connection.
        ASSERT_TRUE(Reconnect());
        if (ShiftOpen()) {
            ASSERT_OK(CloseShift());
        }
        EXPECT_OK(OpenShift());
        EXPECT_FALSE(Client.AnswerLost());
        ASSERT_OK(CloseShift());
        Client.Disconnect();
    }
}

TEST_F(ConnectionDropTest, AwayAfterTheDropTheRegisterTakesNoConnectionsAndAFailedConnectIsNoLostAnswer)
{
    Register.Faults().DropConnection(
        {.Command = QStringLiteral("OpenShift"), .Moment = dmAfterPerforming, .ThenAway = true});
    ASSERT_TRUE(Session());
    EXPECT_FALSE(OpenShift());
    EXPECT_TRUE(Client.AnswerLost());
    EXPECT_TRUE(ShiftOpen());
    TQZFRZorv740Protocol other;
    EXPECT_FALSE(other.Connect(StandInAddress(Register.Address(), Register.Port(), {.Read = 1000})));
    EXPECT_FALSE(other.AnswerLost());
    EXPECT_FALSE(other.GetStatusInfo(TSessionEnd::Keep)) << "nothing is sent without a connection";
    EXPECT_FALSE(other.AnswerLost());
}

} // namespace
