// The marking answers a real register gives besides the common ones: every
// fiscal-drive result and code type, and the marking system's answers with
// members left out, through the real client.
#include "ClientFixture.h"

namespace {

const QString Gs = QStringLiteral("<0x1D>");
// "92" followed by 44 characters (40 'x' plus "ab12").
const QString Tail44 = QStringLiteral("92") + QString(40, u'x') + QStringLiteral("ab12");

// Same request as the flow test's Check: planned status 1, one unit. It takes the client
// explicitly because it is a free function.
TMarkingCodeOfflineCheckResult Check(TQZFRZorv740Protocol &client, const QString &code)
{
    TMarkingCodeInfo info;
    info.MC = code;
    info.PlannedStatus = 1;
    info.Qty = TCurrency::FromDouble(1);
    info.Timeout = -1;
    TMarkingCodeOfflineCheckResult result;
    EXPECT_TRUE(client.CheckMarkingCode(info, result, TSessionEnd::Keep)) << client.ErrorMessage().toStdString();
    return result;
}

class TMarkingVariantsTest : public TClientTest
{};

TEST_F(TMarkingVariantsTest, DriveResultsAndTypesFollowTheCode)
{
    struct TCase
    {
        QString Code;
        int CheckResult;
        int McType;
    };
    // Each row pairs a code with the drive result and code type it must produce. They cover: both
    // parts present; a different goods prefix (result 2); the "91" part missing (3, type 3); a
    // short "93" tail (1, type 5); the goods part alone (3, type 1); and 13 bare digits (4, type
    // 0).
    const TCase cases[] = {
        {QStringLiteral("0104600000000000215ABC") + Gs + QStringLiteral("91EE10") + Gs + Tail44, 0, 4},
        {QStringLiteral("0109900000000000215ABC") + Gs + QStringLiteral("91EE10") + Gs + Tail44, 2, 4},
        {QStringLiteral("0104600000000000215ABC") + Gs + Tail44, 3, 3},
        {QStringLiteral("0104600000000000215ABC") + Gs + QStringLiteral("93Ab1c"), 1, 5},
        {QStringLiteral("0104600000000000215ABC"), 3, 1},
        {QStringLiteral("4600000000000"), 4, 0},
    };
    ASSERT_TRUE(Session());
    for (const TCase &c : cases) {
        const TMarkingCodeOfflineCheckResult result = Check(Client, c.Code);
        EXPECT_EQ(result.CheckResult, c.CheckResult) << c.Code.toStdString();
        EXPECT_EQ(result.MCType, c.McType) << c.Code.toStdString();
        // MCIsValid must be true exactly for the rows whose drive result is 0.
        EXPECT_EQ(result.MCIsValid, c.CheckResult == 0) << c.Code.toStdString();
    }
}

TEST_F(TMarkingVariantsTest, AnswerPatchesChangeAndDropMembers)
{
    // Zero polls make the first GetMarkingCodeCheckResult complete. The patches then replace
    // members of the two answers before they reach the client.
    Register.Settings().SetOnlineCheckPolls(0);
    Register.Settings().SetMarkingAnswerPatch(QStringLiteral("CheckMarkingCode"), R"({"mcInfo": null})");
    Register.Settings().SetMarkingAnswerPatch(
        QStringLiteral("GetMarkingCodeCheckResult"),
        R"({"onlineCheck": {"result": 5, "description": "ИСМ недоступна", "mcCheckResult": null, "correctedData": null}})");
    ASSERT_TRUE(Session());
    const TMarkingCodeOfflineCheckResult offline =
        Check(Client, QStringLiteral("0104600000000000215ABC") + Gs + QStringLiteral("93Ab1c"));
    // The patch nulls mcInfo, so the client has no code type and reports -1, while the drive
    // result is untouched.
    EXPECT_EQ(offline.MCType, -1);
    EXPECT_EQ(offline.CheckResult, 1);
    bool completed = false;
    TMarkingCodeOnlineCheckResult online;
    ASSERT_TRUE(Client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep));
    EXPECT_TRUE(completed);
    EXPECT_EQ(online.Result, 5);
    EXPECT_EQ(online.Description, QStringLiteral("ИСМ недоступна"));
    // The patch leaves the processing result in place, so it is still present. The nulled check
    // result and corrected data are reported absent.
    EXPECT_TRUE(online.ProcessingResultExists);
    EXPECT_FALSE(online.MCCheckResultExists);
    EXPECT_FALSE(online.CorrectedMCTypeExists);
}

} // namespace
