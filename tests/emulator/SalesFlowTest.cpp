// Shifts, cash, receipts and documents through the real client.
#include "ClientFixture.h"

#include "common/PrintMarkup.h"
#include "emulator/Refusals.h"
#include "support/StandInLogin.h"

#include <QTemporaryDir>

namespace {

// The tests compare amounts as TCurrency, so expected sums are built through the same FromDouble
// conversion as the amounts sent.
TCurrency Money(double value)
{
    return TCurrency::FromDouble(value);
}

// Only the name, quantity, price and tax code vary. The payment form, product type and measure
// unit codes are the same for every position the tests add.
TGoodsInfo Goods(const QString &name, double qty, double price, int taxCode)
{
    TGoodsInfo goods;
    goods.ProductName = name;
    goods.Qty = Money(qty);
    goods.Price = Money(price);
    goods.TaxCode = taxCode;
    goods.PaymentFormCode = 4;
    goods.ProductTypeCode = 1;
    goods.MeasureUnit = 0;
    return goods;
}

// Fixture whose helpers all pass TSessionEnd::Keep, so every call stays in the one session opened
// by Session().
class TSalesFlowTest : public TClientTest
{
protected:
    // Reads a document the register wrote, removes it and returns its text.
    QString FetchDocument(const QString &path)
    {
        // Converts the file's print markup to plain text. It then removes the file and checks that
        // it is gone, so a later step that writes the same path cannot be satisfied by a stale
        // file.
        const QString text = ConvertPrintMarkup(QString::fromUtf8(ReadRegisterFile(path)));
        EXPECT_FALSE(text.isEmpty()) << path.toStdString();
        EXPECT_OK(Client.RemoveFile(path));
        bool exists = true;
        EXPECT_OK(Client.ExistsFile(path, exists));
        EXPECT_FALSE(exists) << path.toStdString();
        return text;
    }

    // ASSERT_OK inside a void helper returns only from the helper; the calling test carries on
    // after a failure.
    void OpenShift()
    {
        int shiftNum = 0;
        ASSERT_OK(Client.OpenShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    }

    // Opens a receipt of the type with one position of the price.
    QString OpenReceipt(int checkType, double price, bool print = false)
    {
        // Uses tax system 1 and one position of quantity 1 at tax code 6. Failures are EXPECTs so
        // the test continues, and the returned receipt ID is used for later status lookups.
        TOpenCheckInfo info;
        info.CheckType = checkType;
        info.TaxSystem = 1;
        QString checkID;
        int shiftNum = 0;
        int checkNum = 0;
        EXPECT_OK(Client.OpenCheck(info, checkID, shiftNum, checkNum, print, TSessionEnd::Keep));
        TSaleInfo sale;
        EXPECT_OK(Client.AddGoods(Goods(QStringLiteral("Товар"), 1, price, 6), sale, TSessionEnd::Keep));
        return checkID;
    }

    // Closes the open receipt and throws away the change and the numbers. It returns the client's
    // error code, so callers compare it with 0 or with an expected refusal code.
    int Close(double cash, double ecash = 0, double rounding = 0)
    {
        TCloseCheckInfo pay;
        pay.Cash = Money(cash);
        pay.ECash = Money(ecash);
        pay.RoundingSum = Money(rounding);
        int shiftNum = 0;
        int checkNum = 0;
        TCurrency change;
        Client.CloseCheck(pay, shiftNum, checkNum, change, QString(), TSessionEnd::Keep);
        return Client.ErrorCode();
    }
};

// Runs one full shift in order, from opening through cash in, three receipts and the counters, to
// closing. Every expected number comes from the status read before the shift opened.
TEST_F(TSalesFlowTest, ShiftReceiptsWithChangeAndCountersAgree)
{
    ASSERT_TRUE(Session());
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    const TStatusInfo before = Client.StatusInfo();
    ASSERT_FALSE(before.ShiftInfo.IsOpen);

    int shiftNum = 0;
    // Closing a shift that is not open is refused with rcShiftNotOpen.
    EXPECT_FALSE(Client.CloseShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcShiftNotOpen);

    const TCashierInfo cashier{QStringLiteral("Петрова О.И."), QString()};
    ASSERT_OK(Client.OpenShift(cashier, shiftNum, false, QStringLiteral("/ext/doc/os.pr"), TSessionEnd::Keep));
    // The new shift number is one more than the one reported before, and the opening report takes
    // the next fiscal document number.
    EXPECT_EQ(shiftNum, before.ShiftInfo.Num + 1);
    EXPECT_EQ(Client.FiscalDocInfo().Number, before.FNInfo.LastDoc_Num + 1);
    const QString opening = FetchDocument(QStringLiteral("/ext/doc/os.pr"));
    EXPECT_TRUE(opening.contains(QStringLiteral("ОТЧЕТ ОБ ОТКРЫТИИ СМЕНЫ")));
    EXPECT_TRUE(opening.contains(QStringLiteral("Петрова О.И.")));
    // The converted opening report keeps CRLF line ends.
    EXPECT_TRUE(opening.contains(QStringLiteral("\r\n")));
    EXPECT_FALSE(Client.OpenShift(cashier, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcShiftAlreadyOpen);

    ASSERT_OK(Client.BringMoney(cashier, Money(1000), false, QStringLiteral("/ext/doc/bm.pr"), TSessionEnd::Keep));
    // The cash-in document shows the amount with two decimals; the same 1000.00 returns in the
    // shift's Bring counter below.
    EXPECT_TRUE(FetchDocument(QStringLiteral("/ext/doc/bm.pr")).contains(QStringLiteral("1000.00")));

    // Two positions, paid in cash with change.
    TOpenCheckInfo info;
    info.TaxSystem = 1;
    info.Cashier = cashier;
    QString checkID;
    int checkNum = 0;
    ASSERT_OK(Client.OpenCheck(info, checkID, shiftNum, checkNum, false, TSessionEnd::Keep));
    // The number returned is the shift's last receipt, 0 in a fresh shift. GetCheckStatus below
    // confirms that this receipt becomes number 1.
    EXPECT_EQ(checkNum, 0); // the shift's last receipt; this one is the next
    TSaleInfo sale;
    ASSERT_OK(Client.AddGoods(Goods(QStringLiteral("Хлеб #1"), 2, 45.50, 2), sale, TSessionEnd::Keep));
    // GoodsNum counts the positions in the receipt: 1 after the first. That position's sum is 2 ×
    // 45.50 = 91.00.
    EXPECT_EQ(sale.GoodsNum, 1);
    EXPECT_EQ(sale.GoodsSum, Money(91));
    EXPECT_EQ(sale.TaxSum, Money(8.27)); // 10/110 of 91.00
    ASSERT_OK(Client.AddGoods(Goods(QStringLiteral("Молоко"), 1, 89.90, 6), sale, TSessionEnd::Keep));
    // 91.00 + 89.90 = 180.90, the receipt total after both positions; the status reports the same
    // total and two positions.
    EXPECT_EQ(sale.CheckSum, Money(180.90));
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_TRUE(Client.StatusInfo().CheckInfo.IsOpen);
    EXPECT_EQ(Client.StatusInfo().CheckInfo.GoodsQty, 2);
    EXPECT_EQ(Client.StatusInfo().CheckInfo.Sum, Money(180.90));
    // A shift that has a receipt open cannot be closed (rcReceiptOpen).
    EXPECT_FALSE(Client.CloseShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcReceiptOpen);

    TCloseCheckInfo pay;
    pay.Cash = Money(200);
    TCurrency change;
    ASSERT_OK(Client.CloseCheck(pay, shiftNum, checkNum, change, QStringLiteral("/ext/doc/wm.pr"), TSessionEnd::Keep));
    // Change is 200.00 − 180.90 = 19.10.
    EXPECT_EQ(change, Money(19.10));
    const TFiscalDocInfo receiptDoc = Client.FiscalDocInfo();
    EXPECT_EQ(receiptDoc.Number, before.FNInfo.LastDoc_Num + 2); // cash in is no fiscal document
    // The fiscal sign comes back as ten characters, and the receipt also gets a URL.
    EXPECT_EQ(receiptDoc.Sign.size(), 10);
    EXPECT_FALSE(receiptDoc.Url.isEmpty());
    const QString receiptText = FetchDocument(QStringLiteral("/ext/doc/wm.pr"));
    // The printed receipt must show the header, the position name, the quantity with three
    // decimals times the price, the total and change lines, and the cashier.
    for (const char *line : {"КАССОВЫЙ ЧЕК", "Хлеб #1", "2.000 x 45.50", "=180.90", "=19.10", "Петрова О.И."})
        EXPECT_TRUE(receiptText.contains(QString::fromUtf8(line))) << line << "\n" << receiptText.toStdString();

    // Status code 3 is what a closed receipt reports here, carrying the fiscal number, sign, sum
    // and change given when it closed.
    ASSERT_OK(Client.GetCheckStatus(checkID, 10, TSessionEnd::Keep));
    const TClosedCheckInfo closed = Client.ClosedCheckInfo();
    EXPECT_EQ(closed.StatusCode, 3);
    EXPECT_EQ(closed.CheckNum, 1);
    EXPECT_EQ(closed.FiscalDocNum, receiptDoc.Number);
    EXPECT_EQ(closed.FiscalSign, receiptDoc.Sign);
    EXPECT_EQ(closed.CheckSum, Money(180.90));
    EXPECT_EQ(closed.ChangeSum, Money(19.10));
    // An unknown ID is not an error: the call succeeds and reports status code 0.
    ASSERT_OK(Client.GetCheckStatus(QStringLiteral("unknown"), 10, TSessionEnd::Keep));
    EXPECT_EQ(Client.ClosedCheckInfo().StatusCode, 0);

    // Mixed payment without change, then a return of income in cash.
    OpenReceipt(0, 500);
    // Receipt type 0 for 500.00 is paid 100.00 in cash plus 400.00 non-cash, exactly the total, so
    // no change arises.
    EXPECT_EQ(Close(100, 400), 0);
    OpenReceipt(1, 50);
    EXPECT_EQ(Close(50), 0);

    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    const TStatusInfo after = Client.StatusInfo();
    // Counters are kept per receipt type. Type 0 has two receipts with cash 180.90 + 100.00 =
    // 280.90 (the change is not counted) and non-cash 400.00. Type 1 has one receipt of 50.00 in
    // cash.
    EXPECT_EQ(after.ShiftInfo.Check[0].Qty, 2);
    EXPECT_EQ(after.ShiftInfo.Check[0].Cash, Money(280.90));
    EXPECT_EQ(after.ShiftInfo.Check[0].ECash, Money(400));
    EXPECT_EQ(after.ShiftInfo.Check[1].Qty, 1);
    EXPECT_EQ(after.ShiftInfo.Check[1].Cash, Money(50));
    EXPECT_EQ(after.ShiftInfo.Bring, Money(1000));
    // The drawer grows by the cash in and the cash sales and shrinks by the cash return: 1000.00 +
    // 280.90 − 50.00 = 1230.90 over the starting cash.
    EXPECT_EQ(after.ShiftInfo.Cash, before.ShiftInfo.Cash + Money(1000 + 280.90 - 50));
    // Four fiscal documents were made: the shift opening and three receipts. Cash in makes none,
    // and all four are still unsent.
    EXPECT_EQ(after.FNInfo.LastDoc_Num, before.FNInfo.LastDoc_Num + 4);
    EXPECT_EQ(after.FNInfo.UnsignedDocs_Qty, before.FNInfo.UnsignedDocs_Qty + 4);
    EXPECT_FALSE(after.CheckInfo.IsOpen);

    // Closing keeps the shift's number, and the closing report shows the shift's cash sales of
    // 280.90.
    ASSERT_OK(Client.CloseShift(cashier, shiftNum, false, QStringLiteral("/ext/doc/cs.pr"), TSessionEnd::Keep));
    EXPECT_EQ(shiftNum, before.ShiftInfo.Num + 1);
    const QString closing = FetchDocument(QStringLiteral("/ext/doc/cs.pr"));
    EXPECT_TRUE(closing.contains(QStringLiteral("ОТЧЕТ О ЗАКРЫТИИ СМЕНЫ")));
    EXPECT_TRUE(closing.contains(QStringLiteral("280.90")));
    // The default options empty the drawer when the shift closes.
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_FALSE(Client.StatusInfo().ShiftInfo.IsOpen);
    // The drawer reads zero after the close, even though 1230.90 was added during the shift.
    EXPECT_EQ(Client.StatusInfo().ShiftInfo.Cash, TCurrency());
    // The drive still reports the number of the shift just closed.
    ASSERT_OK(Client.GetShiftNumFromFN(shiftNum, TSessionEnd::Keep));
    EXPECT_EQ(shiftNum, before.ShiftInfo.Num + 1);
}

TEST_F(TSalesFlowTest, TheRegisterRefusesWhatARegisterWould)
{
    ASSERT_TRUE(Session());
    TOpenCheckInfo info;
    info.TaxSystem = 1;
    QString checkID;
    int shiftNum = 0;
    int checkNum = 0;
    // With no shift open, a receipt is refused and the client also has an error message to show.
    EXPECT_FALSE(Client.OpenCheck(info, checkID, shiftNum, checkNum, false, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcShiftNotOpen);
    EXPECT_FALSE(Client.ErrorMessage().isEmpty());
    TSaleInfo sale;
    // Adding a position with no open receipt is refused with rcNoOpenReceipt.
    EXPECT_FALSE(Client.AddGoods(Goods(QStringLiteral("x"), 1, 1, 6), sale, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNoOpenReceipt);
    OpenShift();
    // Withdrawing more than the drawer holds is refused with rcNotEnoughCash.
    EXPECT_FALSE(Client.WithdrawMoney({}, Money(1e6), false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNotEnoughCash);
    // A document path in a folder that does not exist makes the cash in fail with
    // rcFolderNotFound.
    EXPECT_FALSE(Client.BringMoney({}, Money(5), false, QStringLiteral("/nowhere/bm.pr"), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcFolderNotFound);
    info.TaxSystem = 3; // not among the registered ones
    EXPECT_FALSE(Client.OpenCheck(info, checkID, shiftNum, checkNum, false, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcTaxSystemNotRegistered);

    OpenReceipt(0, 100);
    struct TCase { double Cash, ECash, Rounding; int Code; };
    // Each wrong payment for the 100.00 receipt is refused and leaves the receipt open for the
    // next case. Cash below the total, non-cash above the total, and rounding of a whole 1.00 are
    // each refused with their own code.
    const TCase cases[] = {
        {50, 0, 0, rcPaymentTooSmall},
        {0, 150, 0, rcNonCashTooLarge},
        {100, 0, 1.00, rcRoundingTooLarge},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Close(c.Cash, c.ECash, c.Rounding), c.Code);
    EXPECT_EQ(Close(99.50, 0, 0.50), 0); // kopecks rounded off are paid by nobody

    TSaleInfo unsupported;
    OpenReceipt(0, 10);
    // Legacy firmware is switched on while a receipt is open. A position at tax code 11 is then
    // refused with rcTaxRateNotSupported.
    Register.WithState([](TRegisterState &state) { state.SetLegacyFirmware(true); });
    EXPECT_FALSE(Client.AddGoods(Goods(QStringLiteral("x"), 1, 1, 11), unsupported, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcTaxRateNotSupported);
}

TEST_F(TSalesFlowTest, CancelledAndExpired)
{
    ASSERT_TRUE(Session());
    // Cancelling with no receipt open is refused with rcNoOpenReceipt.
    EXPECT_FALSE(Client.ResetCheck(false, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNoOpenReceipt);
    OpenShift();
    const QString checkID = OpenReceipt(0, 10);
    // Cancelling gives the receipt status code 2, and the register is left with no receipt in
    // progress (status 0).
    ASSERT_OK(Client.ResetCheck(false, TSessionEnd::Keep));
    ASSERT_OK(Client.GetCheckStatus(checkID, 5, TSessionEnd::Keep));
    EXPECT_EQ(Client.ClosedCheckInfo().StatusCode, 2);
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().CheckInfo.Status, 0);

    // After 24 hours only closing the shift is possible.
    Register.WithState([](TRegisterState &state) {
        // Moves the shift's opening 25 hours back from the register's own clock, past the 24-hour
        // limit. The next receipt is then refused with rcShiftExpired, the status shows
        // Is24Expired, and closing the shift still succeeds.
        state.Shift.LastOpen = TDateTime::FromQDateTime(state.Now().addSecs(-25 * 3600));
    });
    TOpenCheckInfo info;
    info.TaxSystem = 1;
    QString id;
    int shiftNum = 0;
    int checkNum = 0;
    EXPECT_FALSE(Client.OpenCheck(info, id, shiftNum, checkNum, false, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcShiftExpired);
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_TRUE(Client.StatusInfo().ShiftInfo.Is24Expired);
    EXPECT_OK(Client.CloseShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
}

TEST_F(TSalesFlowTest, ClosedButNotPrintedUntilRepeatPrintOr639)
{
    ASSERT_TRUE(Session());
    OpenShift();
    // With this setting, a receipt meant to be printed closes without printing. The register
    // reports receipt status 2 and refuses a new printed receipt with rcReceiptNotPrinted until
    // the reprint.
    Register.Settings().SetReceiptsLeftUnprinted(true);
    OpenReceipt(0, 25, true);
    ASSERT_EQ(Close(25), 0);
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().CheckInfo.Status, 2);
    TOpenCheckInfo info;
    info.TaxSystem = 1;
    QString id;
    int shiftNum = 0;
    int checkNum = 0;
    EXPECT_FALSE(Client.OpenCheck(info, id, shiftNum, checkNum, true, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcReceiptNotPrinted);

    // DeviceLog grows by one entry for each print, so comparing its size before and after shows
    // that exactly one reprint was made.
    const int printedBefore = int(State().DeviceLog.size());
    ASSERT_OK(Client.RepeatPrint(TSessionEnd::Keep));
    const TRegisterState state = State();
    ASSERT_EQ(state.DeviceLog.size(), printedBefore + 1);
    EXPECT_TRUE(ConvertPrintMarkup(state.DeviceLog.last().Text).contains(QStringLiteral("=25.00")));
    // After the reprint the receipt status is back to 0, so a second reprint has nothing left to
    // print (rcNothingToReprint).
    EXPECT_EQ(state.Receipt.Status, 0);
    EXPECT_FALSE(Client.RepeatPrint(TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNothingToReprint);

    // The receipt that cannot be printed again: the program resets it fully.
    Register.Settings().SetRepeatPrintFails(true);
    // With reprinting set to fail, the client reports rcReprintImpossible with a hint added at the
    // end of the message. ResetCheck(true) then clears the closed receipt back to status 0.
    OpenReceipt(0, 30, true);
    ASSERT_EQ(Close(30), 0);
    EXPECT_FALSE(Client.RepeatPrint(TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcReprintImpossible);
    EXPECT_TRUE(Client.ErrorMessage().endsWith(QStringLiteral(" (повторите чек)")));
    ASSERT_OK(Client.ResetCheck(true, TSessionEnd::Keep));
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().CheckInfo.Status, 0);
}

TEST_F(TSalesFlowTest, DocumentsAndReportsOfTheFiscalDrive)
{
    ASSERT_TRUE(Session());
    // Index 0 prints the latest registration report, which shows the registered owner INN. Index 2
    // finds no registration in this drive.
    ASSERT_OK(Client.ReportFnRegistration(0, false, QStringLiteral("/ext/doc/qrr.pr"), TSessionEnd::Keep));
    const QString registration = FetchDocument(QStringLiteral("/ext/doc/qrr.pr"));
    EXPECT_TRUE(registration.contains(QStringLiteral("ОТЧЕТ О РЕГИСТРАЦИИ")));
    EXPECT_TRUE(registration.contains(QStringLiteral("7701234560")));
    EXPECT_FALSE(Client.ReportFnRegistration(2, false, QStringLiteral("/ext/doc/qrr.pr"), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcRegistrationNotFound);

    ASSERT_OK(Client.ReportStatusOfSettlements({}, false, QStringLiteral("/ext/doc/qrss.pr"), TSessionEnd::Keep));
    // The settlements report is a fiscal document. Its number is the drive's last one and is the
    // reference for the lookups below.
    const int settlementsDoc = Client.FiscalDocInfo().Number;
    EXPECT_TRUE(FetchDocument(QStringLiteral("/ext/doc/qrss.pr")).contains(QStringLiteral("Непереданных ФД")));
    // Report codes 1 and 2 each print a report; code 3 is refused with rcBadParameter.
    for (int code : {1, 2}) {
        ASSERT_OK(Client.PrintReport(code, false, QStringLiteral("/ext/doc/qrep.pr"), TSessionEnd::Keep));
        EXPECT_TRUE(FetchDocument(QStringLiteral("/ext/doc/qrep.pr")).contains(QStringLiteral("ОТЧЕТ ПО")));
    }
    EXPECT_FALSE(Client.PrintReport(3, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcBadParameter);

    // By number: the last one, one kept from before, none beyond the last.
    ASSERT_OK(Client.GetDocFromFN(0, false, QStringLiteral("/ext/doc/qd0.pr"), TSessionEnd::Keep));
    // Number 0 gives the last document, which is the settlements report just made.
    EXPECT_TRUE(FetchDocument(QStringLiteral("/ext/doc/qd0.pr")).contains(QStringLiteral("ТЕК. СОСТОЯНИИ РАСЧЕТОВ")));
    ASSERT_OK(Client.GetDocFromFN(1000, false, QStringLiteral("/ext/doc/qd1000.pr"), TSessionEnd::Keep));
    EXPECT_TRUE(FetchDocument(QStringLiteral("/ext/doc/qd1000.pr")).contains(QStringLiteral("1000")));
    // One past the settlements report's number is beyond the last document, so it is refused with
    // rcDocumentNotFound.
    EXPECT_FALSE(Client.GetDocFromFN(settlementsDoc + 1, false, QStringLiteral("/ext/doc/x.pr"), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcDocumentNotFound);

    // Printed documents are recorded; a copy says so.
    ASSERT_OK(Client.PrintDocFromFN(settlementsDoc, true, QString(), TSessionEnd::Keep));
    EXPECT_TRUE(ConvertPrintMarkup(State().DeviceLog.last().Text).contains(QStringLiteral("КОПИЯ")));
    // Once the state has no paper, the same fetch with its flag set to true and no file path is
    // refused with rcNoPaper.
    Register.WithState([](TRegisterState &state) { state.PaperPresence = false; });
    EXPECT_FALSE(Client.GetDocFromFN(0, true, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNoPaper);
}

} // namespace

namespace {

// The register as the program left it: an open shift and an open receipt
// come back with the next start.
TEST(TSalesStateFileTest, AnOpenShiftAndReceiptSurviveARestartOfTheProgram)
{
    // Both hosts use the same state file in the temporary folder. The first host lives in an inner
    // scope, so it is destroyed before the second one starts from that file.
    QTemporaryDir dir;
    const QString stateFile = dir.filePath(QStringLiteral("register.json"));
    QString checkID;
    {
        TEmulatorHost host(TEmulatorOptions{.StateFile = stateFile});
        ASSERT_TRUE(host.Start());
        TQZFRZorv740Protocol client;
        ASSERT_TRUE(client.Connect(StandInAddress(host.Address(), host.Port(), {.Read = 3000})));
        ASSERT_TRUE(client.OpenSession(StandInLogin()));
        int shiftNum = 0;
        int checkNum = 0;
        ASSERT_TRUE(client.OpenShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
        TOpenCheckInfo info;
        info.TaxSystem = 0;
        ASSERT_TRUE(client.OpenCheck(info, checkID, shiftNum, checkNum, false, TSessionEnd::Keep));
        TSaleInfo sale;
        // 0.5 × 900.00 = 450.00, the receipt sum that must still be there after the restart.
        ASSERT_TRUE(client.AddGoods(Goods(QStringLiteral("Сыр"), 0.5, 900, 1), sale, TSessionEnd::Keep));
    }
    TEmulatorHost host(TEmulatorOptions{.StateFile = stateFile});
    ASSERT_TRUE(host.Start());
    TQZFRZorv740Protocol client;
    ASSERT_TRUE(client.Connect(StandInAddress(host.Address(), host.Port(), {.Read = 3000})));
    ASSERT_TRUE(client.OpenSession(StandInLogin()));
    // The second host must report the shift still open and the receipt in status 1, with the
    // 450.00 sum from the first run.
    ASSERT_TRUE(client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_TRUE(client.StatusInfo().ShiftInfo.IsOpen);
    EXPECT_EQ(client.StatusInfo().CheckInfo.Status, 1);
    EXPECT_EQ(client.StatusInfo().CheckInfo.Sum, Money(450));
    TCloseCheckInfo pay;
    int shiftNum = 0;
    int checkNum = 0;
    TCurrency change;
    // Closing with the default payment succeeds. The receipt ID from the first run is still known
    // to the second run, which reports it closed (status 3) with the 450.00 sum.
    ASSERT_TRUE(client.CloseCheck(pay, shiftNum, checkNum, change, QString(), TSessionEnd::Keep));
    ASSERT_TRUE(client.GetCheckStatus(checkID, 5, TSessionEnd::Keep));
    EXPECT_EQ(client.ClosedCheckInfo().StatusCode, 3);
    EXPECT_EQ(client.ClosedCheckInfo().CheckSum, Money(450));
}

} // namespace
