// The marking-code dialogue and the offline report through the real client.
#include "ClientFixture.h"

#include "emulator/Refusals.h"

namespace {

// Written as plain text between the code's parts; the client passes the code text through as
// given.
const QString Gs = QStringLiteral("<0x1D>");
// Goods identifier, then the crypto tail of 44 characters.
const QString GoodsId = QStringLiteral("0104600000000000215ABCDEFGHIJKLM");
const QString Code44 = GoodsId + Gs + QStringLiteral("91EE10") + Gs + QStringLiteral("92") + QString(40, u'x') +
                       QStringLiteral("ab12");
// Same goods part and prefixes as Code44, but a tail of 44 'A's. The offline check reports it as
// not valid, with Result2004 of 1.
const QString Forged44 = GoodsId + Gs + QStringLiteral("91EE10") + Gs + QStringLiteral("92") + QString(44, u'A');
// A code whose tail after "93" has four characters. The offline check gives CheckResult 1 and
// MCType 5 for it.
const QString Code4 = QStringLiteral("0104600000000001215NOPQRSTUVW") + Gs + QStringLiteral("93Ab1c");

class TMarkingFlowTest : public TClientTest
{
protected:
    // Starts an offline check of one unit with planned status 1. A refusal by the client is
    // recorded as a test failure, but the result struct is still returned.
    TMarkingCodeOfflineCheckResult Check(const QString &code)
    {
        TMarkingCodeInfo info;
        info.MC = code;
        info.PlannedStatus = 1;
        info.Qty = TCurrency::FromDouble(1);
        info.Timeout = -1;
        TMarkingCodeOfflineCheckResult result;
        EXPECT_OK(Client.CheckMarkingCode(info, result, TSessionEnd::Keep));
        return result;
    }

    // Polls until the online check is complete; the number of polls.
    int PollUntilCompleted(TMarkingCodeOnlineCheckResult &result)
    {
        // At most 20 polls. Returns -1 if the client refuses a poll or the check is still
        // incomplete after the 20th.
        for (int polls = 1; polls <= 20; ++polls) {
            bool completed = false;
            if (!Client.GetMarkingCodeCheckResult(completed, result, TSessionEnd::Keep)) {
                ADD_FAILURE() << Client.ErrorMessage().toStdString();
                return -1;
            }
            if (completed)
                return polls;
        }
        return -1;
    }

    // Opens a receipt, adds one marked position of the given code and closes it with a default
    // payment. A refused OpenCheck returns false without recording a failure, so callers must
    // check the result.
    bool SellMarked(const QString &code)
    {
        TOpenCheckInfo info;
        info.TaxSystem = 1;
        QString checkID;
        int shiftNum = 0;
        int checkNum = 0;
        if (!Client.OpenCheck(info, checkID, shiftNum, checkNum, false, TSessionEnd::Keep))
            return false;
        TGoodsInfo goods;
        goods.ProductName = QStringLiteral("Обувь");
        goods.Qty = TCurrency::FromDouble(1);
        goods.Price = TCurrency::FromDouble(3500);
        goods.TaxCode = 1;
        goods.PaymentFormCode = 4;
        goods.ProductTypeCode = 33;
        goods.MeasureUnit = 0;
        goods.MCInfoExists = true;
        goods.MCInfo.MC = code;
        goods.MCInfo.PlannedStatus = 1;
        TSaleInfo sale;
        if (!Client.AddGoods(goods, sale, TSessionEnd::Keep)) {
            ADD_FAILURE() << "AddGoods: " << Failed(Client).message();
            return false;
        }
        TCloseCheckInfo pay;
        TCurrency change;
        return Client.CloseCheck(pay, shiftNum, checkNum, change, QString(), TSessionEnd::Keep);
    }

    void OpenShift()
    {
        int shiftNum = 0;
        ASSERT_OK(Client.OpenShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    }
};

TEST_F(TMarkingFlowTest, CheckOnlineAcceptAndSell)
{
    ASSERT_TRUE(Session());
    const TMarkingCodeOfflineCheckResult offline = Check(Code44);
    EXPECT_EQ(offline.CheckResult, 0);
    EXPECT_TRUE(offline.MCIsValid);
    EXPECT_EQ(offline.Result2004, 3);
    EXPECT_EQ(offline.MCType, 4);
    EXPECT_EQ(offline.MCGoodsID, GoodsId);
    EXPECT_FALSE(offline.IsOfflineMode);

    int raw = 0;
    // Accepting before the online check has finished is refused with rcOnlineCheckPending.
    EXPECT_FALSE(Client.AcceptMarkingCode(raw, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcOnlineCheckPending);
    TMarkingCodeOnlineCheckResult online;
    EXPECT_EQ(PollUntilCompleted(online), 3); // two "not completed" first
    EXPECT_EQ(online.Result, 0);
    EXPECT_TRUE(online.ProcessingResultExists);
    EXPECT_EQ(online.ProcessingResult, 0);
    EXPECT_TRUE(online.MCCheckResultExists && online.MCCheckResult);
    EXPECT_TRUE(online.PlannedStatusCheckResultExists);
    EXPECT_EQ(online.PlannedStatusCheckResult, 1);
    EXPECT_TRUE(online.MCCheckResultRawExists);
    EXPECT_EQ(online.MCCheckResultRaw, 15);
    EXPECT_TRUE(online.CorrectedMCGoodsIDExists);
    EXPECT_EQ(online.CorrectedMCGoodsID, GoodsId);
    // The accepted raw value equals MCCheckResultRaw from the last poll, 15.
    ASSERT_OK(Client.AcceptMarkingCode(raw, TSessionEnd::Keep));
    EXPECT_EQ(raw, 15);
    // After acceptance no check is pending, so Reject finds nothing to reject.
    EXPECT_FALSE(Client.RejectMarkingCode(TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNoMarkingCheck);

    OpenShift();
    EXPECT_TRUE(SellMarked(Code44));
    // Sold: a second sale needs a new check.
    TOpenCheckInfo info;
    info.TaxSystem = 1;
    QString checkID;
    int shiftNum = 0;
    int checkNum = 0;
    ASSERT_OK(Client.OpenCheck(info, checkID, shiftNum, checkNum, false, TSessionEnd::Keep));
    TGoodsInfo goods;
    goods.ProductName = QStringLiteral("Обувь");
    goods.Qty = TCurrency::FromDouble(1);
    goods.Price = TCurrency::FromDouble(3500);
    goods.TaxCode = 1;
    goods.PaymentFormCode = 4;
    goods.ProductTypeCode = 33;
    goods.MCInfoExists = true;
    goods.MCInfo.MC = Code44;
    goods.MCInfo.PlannedStatus = 1;
    TSaleInfo sale;
    // The sale used up the acceptance, so the same code is refused with rcMarkingCodeNotChecked
    // until it is checked again.
    EXPECT_FALSE(Client.AddGoods(goods, sale, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcMarkingCodeNotChecked);
}

TEST_F(TMarkingFlowTest, RejectedForgedAndUncheckableCodes)
{
    ASSERT_TRUE(Session());
    const TMarkingCodeOfflineCheckResult forged = Check(Forged44);
    EXPECT_EQ(forged.CheckResult, 0);
    EXPECT_FALSE(forged.MCIsValid);
    EXPECT_EQ(forged.Result2004, 1);
    TMarkingCodeOnlineCheckResult online;
    ASSERT_GT(PollUntilCompleted(online), 0);
    EXPECT_FALSE(online.MCCheckResult);
    ASSERT_OK(Client.RejectMarkingCode(TSessionEnd::Keep));

    const TMarkingCodeOfflineCheckResult short4 = Check(Code4);
    EXPECT_EQ(short4.CheckResult, 1);
    EXPECT_EQ(short4.MCType, 5);
    // Aborting drops the pending check, so the following poll is refused with rcNoMarkingCheck
    // instead of reporting a result.
    ASSERT_OK(Client.AbortMarkingCodeChecking(TSessionEnd::Keep));
    bool completed = false;
    EXPECT_FALSE(Client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNoMarkingCheck);

    // Accepted, then the table is cleared: the code has to be checked again.
    Register.Settings().SetOnlineCheckPolls(0);
    Check(Code4);
    ASSERT_EQ(PollUntilCompleted(online), 1);
    int raw = 0;
    ASSERT_OK(Client.AcceptMarkingCode(raw, TSessionEnd::Keep));
    ASSERT_OK(Client.ClearMarkingCodeValidationTable(TSessionEnd::Keep));
    EXPECT_TRUE(State().FiscalDrive.ValidationTable.isEmpty());

    TMarkingCodeInfo info;
    info.MC = QStringLiteral("not base64 ?");
    info.PlannedStatus = 1;
    TMarkingCodeOfflineCheckResult result;
    EXPECT_TRUE(Client.CheckMarkingCode(info, result, TSessionEnd::Keep)); // the client encodes any text
    // Planned status 9 is refused with rcBadParameter, while the free-text code above was
    // accepted.
    info.PlannedStatus = 9;
    EXPECT_FALSE(Client.CheckMarkingCode(info, result, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcBadParameter);
}

TEST_F(TMarkingFlowTest, OfflineNotificationsFeedTheCrptReport)
{
    // Sets offline mode in the newest registration record. The offline flag, the refused online
    // poll and the notification count all follow from this.
    Register.WithState([](TRegisterState &state) {
        TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
    });
    ASSERT_TRUE(Session());
    OpenShift();
    for (const QString &code : {Code44, Code4}) {
        const TMarkingCodeOfflineCheckResult offline = Check(code);
        EXPECT_TRUE(offline.IsOfflineMode);
        TMarkingCodeOnlineCheckResult online;
        bool completed = true;
        // An offline register has no online check to poll. Acceptance below works without any
        // poll.
        EXPECT_FALSE(Client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep));
        EXPECT_EQ(Client.ErrorCode(), rcOfflineNoOnlineCheck);
        int raw = 0;
        ASSERT_OK(Client.AcceptMarkingCode(raw, TSessionEnd::Keep));
        ASSERT_TRUE(SellMarked(code));
    }
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    // One notification per marked sale: two sales give 2.
    EXPECT_EQ(Client.StatusInfo().FNInfo.UnsignedNotifications_Qty, 2);

    // Formed without extinguishing: the notifications stay.
    ASSERT_OK(Client.FnOfflineCrptReport(QStringLiteral("/ext/crpt_rep.cr"), false, TSessionEnd::Keep));
    const QByteArray report = ReadRegisterFile(QStringLiteral("/ext/crpt_rep.cr"));
    // The report starts with a file name ending in NUL. The asserts keep that name between 1 and
    // 65 bytes and make sure it ends in ".crpt".
    const qsizetype zero = report.indexOf('\0');
    ASSERT_GT(zero, 0);
    ASSERT_LT(zero, 66);
    const QString name = QString::fromLatin1(report.left(zero));
    EXPECT_TRUE(name.endsWith(QStringLiteral(".crpt"))) << name.toStdString();
    EXPECT_TRUE(report.contains("COUNT=2"));
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.UnsignedNotifications_Qty, 2);
    // With extinguishing requested the unsigned notifications drop from 2 to 0.
    ASSERT_OK(Client.FnOfflineCrptReport(QStringLiteral("/ext/crpt_rep.cr"), true, TSessionEnd::Keep));
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.UnsignedNotifications_Qty, 0);
}

TEST_F(TMarkingFlowTest, TheReportIsOnlyForOfflineRegisters)
{
    ASSERT_TRUE(Session());
    EXPECT_FALSE(Client.FnOfflineCrptReport(QStringLiteral("/ext/crpt_rep.cr"), false, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNotOffline);
}

} // namespace
