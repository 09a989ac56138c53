/*
 * Runs a receipt from opening to fiscalisation and lets a client query, reprint or drop it.
 * OpenCheck checks the shift, receipt type, tax system and correction data, resets state.Receipt
 * to open and adds a journal record with status csOpen. AddGoods validates each position against
 * the register's limits and appends it. CloseCheck checks payments and the new shift totals before
 * touching any state, then updates the shift, stores the document in the fiscal archive, retires
 * sold marking codes and marks the journal record closed. A receipt whose printing was asked for
 * but did not happen stays as rsClosedNotPrinted until RepeatPrint or a full ResetCheck.
 */
#include "emulator/ReceiptCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/CommandGuards.h"
#include "emulator/DocumentOutput.h"
#include "emulator/DocumentText.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/FnArchive.h"
#include "emulator/Money.h"
#include "emulator/ReceiptAttributes.h"
#include "emulator/RegisterDateTexts.h"

namespace {

// Firmware dates from which the register knows the newer VAT rates.
TDateTime FirmwareDateFor(int taxCode)
{
    // Codes 7 to 10 need firmware from the earlier date and 11 upwards from the later one; codes
    // below 7 get a default TDateTime.
    if (taxCode >= 7 && taxCode <= 10)
        return *TDateTime::EncodeDate(2024, 12, 11);
    if (taxCode >= 11)
        return *TDateTime::EncodeDate(2025, 11, 20);
    return TDateTime();
}

// The rate in percent the tax of a position is computed with.
int TaxRate(int taxCode)
{
    // Indexed by taxCode - 1, so it only holds for codes 1 to 12, the range AddGoods checks before
    // calling; code 7, for example, reads Rates[6], which is 5.
    static constexpr int Rates[] = {20, 10, 20, 10, 0, 0, 5, 7, 5, 7, 22, 22};
    return Rates[taxCode - 1];
}

// Receipt types that bring money into the drawer (the others take it out).
bool IsIncoming(int checkType)
{
    // Of the types 0 to 7 that OpenCheck accepts, 0, 3, 4 and 7 are incoming. The shift's cash
    // grows by their net cash and shrinks by that of the other types.
    return checkType == 0 || checkType == 3 || checkType == 4 || checkType == 7;
}

// True only if the current registration has a "taxSystem" array that holds the code. A missing key
// or a non-array value makes every tax system unregistered.
bool RegisteredTaxSystem(const TRegisterState &state, int code)
{
    const TJsonValue *codes = TJson::Find(state.FiscalDrive.CurrentRegistration(), u"taxSystem");
    if (!codes || !codes->is_array())
        return false;
    for (const TJsonValue &value : *codes)
        if (TJson::AsInt(value) == code)
            return true;
    return false;
}

bool ReceiptOpen(TCommandContext &context)
{
    if (context.State.Receipt.Status == rsOpen)
        return true;
    context.Refuse(TRefusals::NoOpenReceipt());
    return false;
}

void OpenCheck(TCommandContext &context)
{
    // A failing guard ends the command before any parameter is read.
    if (!TCommandGuards::FiscalMode(context) || !TCommandGuards::NoReceipt(context)
        || !TCommandGuards::OpenShift(context))
        return;
    const QString checkID = context.Text(u"checkID");
    if (checkID.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("checkID")));
    const std::optional<qint64> checkType = context.RequiredInt(u"checkType");
    if (!checkType)
        return;
    // The accepted range 0 to 7 matters later: checkType indexes the shift's per-type totals and
    // decides whether cash comes in or goes out.
    if (*checkType < 0 || *checkType > 7)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("checkType")));
    const std::optional<qint64> taxSystem = context.RequiredInt(u"taxSystem");
    if (!taxSystem)
        return;
    if (!RegisteredTaxSystem(context.State, int(*taxSystem)))
        return context.Refuse(TRefusals::TaxSystemNotRegistered(int(*taxSystem)));
    // Types 4 to 7 are corrections. They need correctionType and a cause-document date, and
    // correctionType 1 also needs a non-blank cause-document number.
    if (*checkType >= 4) {
        const std::optional<qint64> correctionType = context.RequiredInt(u"correctionInfo.correctionType");
        if (!correctionType)
            return;
        // The date comes as "yyyy-MM-dd". Appending midnight lets the strict date-time parser
        // check it, so an empty or malformed date gives an empty optional and a refusal.
        if (!TRegisterDateTexts::ParseDateTime(context.Text(u"correctionInfo.causeDocDate") + QStringLiteral("T00:00:00")))
            return context.Refuse(TRefusals::BadParameter(QStringLiteral("correctionInfo.causeDocDate")));
        if (*correctionType == 1 && context.Text(u"correctionInfo.causeDocNum").trimmed().isEmpty())
            return context.Refuse(TRefusals::MissingParameter(QStringLiteral("correctionInfo.causeDocNum")));
    }
    if (!TReceiptAttributes::CheckIndustryAttributes(context, u"attrValue"))
        return;
    TRegisterState &state = context.State;
    const TCashierData cashier = TCommandGuards::Cashier(context);
    TReceiptState &receipt = state.Receipt;
    // Clearing first drops anything left from an earlier receipt, such as positions or a pending
    // document number, before the new fields are set.
    receipt = {};
    receipt.Status = rsOpen;
    // Num is one past the shift's receipt count. Only CloseCheck raises that count, so after a
    // reset the next receipt reuses the same number.
    receipt.Num = state.Shift.ReceiptCount + 1;
    receipt.CheckType = int(*checkType);
    receipt.CheckID = checkID;
    receipt.TaxSystem = int(*taxSystem);
    // printDoc defaults to true, so a receipt is printed unless the client says otherwise.
    receipt.PrintDoc = context.Flag(u"printDoc", true);
    receipt.CashierName = cashier.Name;
    receipt.CashierInn = cashier.Inn;
    TReceiptRecord record;
    record.CheckID = checkID;
    record.StatusCode = csOpen;
    record.ShiftNum = state.Shift.Num;
    record.CheckNum = receipt.Num;
    // The journal record lets GetCheckStatus report the receipt while it is still open. CloseCheck
    // and ResetCheck later find it by checkID.
    state.AddReceipt(record);
    context.StateChanged = true;
    context.Answer["shiftNum"] = state.Shift.Num;
    // The number of the shift's last receipt; the new one gets the next.
    context.Answer["checkNum"] = receipt.Num - 1;
}

// The marking code of a position: it must have been checked and accepted.
bool PositionMarkingCode(TCommandContext &context, QByteArray &code)
{
    // An absent "mcInfo.mc" means an unmarked position: the call succeeds and leaves code empty.
    if (!context.Find(u"mcInfo.mc"))
        return true;
    const std::optional<QByteArray> decoded = context.RequiredBase64(u"mcInfo.mc", TRefusals::BadMarkingCode());
    if (!decoded)
        return false;
    // A code that decodes to no bytes is refused as a bad code too.
    if (decoded->isEmpty()) {
        context.Refuse(TRefusals::BadMarkingCode());
        return false;
    }
    // The decoded bytes must already be in the drive's validation table. CloseCheck removes them
    // from it when the receipt is fiscalised, so a checked code can be sold only once.
    if (!context.State.FiscalDrive.ValidationTable.contains(*decoded)) {
        context.Refuse(TRefusals::MarkingCodeNotChecked());
        return false;
    }
    code = *decoded;
    return true;
}

void AddGoods(TCommandContext &context)
{
    if (!ReceiptOpen(context))
        return;
    // The name is trimmed first, so a name made only of whitespace is refused as missing.
    const QString name = context.Text(u"productName").trimmed();
    if (name.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("productName")));
    const std::optional<qint64> qty = context.RequiredInt(u"qty");
    // Each parameter is read only if the one before it was obtained. Reading stops at the first
    // one RequiredInt fails on, and only that one is reported.
    const std::optional<qint64> price = qty ? context.RequiredInt(u"price") : std::nullopt;
    const std::optional<qint64> taxCode = price ? context.RequiredInt(u"taxCode") : std::nullopt;
    const std::optional<qint64> paymentForm = taxCode ? context.RequiredInt(u"paymentFormCode") : std::nullopt;
    const std::optional<qint64> productType = paymentForm ? context.RequiredInt(u"productTypeCode") : std::nullopt;
    if (!productType)
        return;
    if (*qty <= 0)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("qty")));
    if (*price < 0)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("price")));
    if (*taxCode < 1 || *taxCode > 12)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("taxCode")));
    // A newer VAT code is refused when the register's program date is earlier than the date
    // FirmwareDateFor gives for that code.
    if (context.State.Identity.ProgramDate < FirmwareDateFor(int(*taxCode)))
        return context.Refuse(TRefusals::TaxRateNotSupported(int(*taxCode)));
    // Price and quantity must make a sum the drive can hold even when "sum"
    // is given: the register keeps both.
    const std::optional<qint64> cost = TMoney::Cost(*price, *qty);
    if (!cost)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("price")));
    // "sum" may differ from price × qty; when it is absent, the computed cost is used.
    const qint64 sum = context.Int(u"sum", *cost);
    if (!TMoney::Valid(sum))
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("sum")));
    if (!TReceiptAttributes::CheckAgent(context) || !TReceiptAttributes::CheckIndustryAttributes(context, u"value"))
        return;
    TRegisterState &state = context.State;
    TReceiptState &receipt = state.Receipt;
    if (receipt.Positions.size() >= state.Identity.MaxGoodsQty)
        return context.Refuse(TRefusals::TooManyPositions());
    // The receipt check counts the sum already on the receipt plus the new one. With MaxCheckSum
    // 1000000 and 990000 already on the receipt, a new sum of 20000 is refused.
    if (sum > state.Identity.MaxGoodsSum || receipt.Sum() + sum > state.Identity.MaxCheckSum)
        return context.Refuse(TRefusals::SumTooLarge());
    TReceiptPosition position;
    // The marking code is read after every limit check. Like all the earlier refusals, a refusal
    // here leaves the receipt unchanged.
    if (!PositionMarkingCode(context, position.MarkingCode))
        return;
    const int rate = TaxRate(int(*taxCode));
    // plannedStatus defaults to 1. NotifySoldCodes copies it into offline notifications.
    position.PlannedStatus = int(context.Int(u"mcInfo.plannedStatus", 1));
    position.Name = name;
    position.Qty = *qty;
    position.Price = *price;
    position.Sum = sum;
    position.TaxCode = int(*taxCode);
    // The tax is included in sum, computed as sum × rate / (100 + rate) rounded half up in
    // integers. Sum 100 at rate 20 gives (4000 + 120) / 240 = 17, against an exact 16.67. Rate 0
    // yields no tax.
    position.TaxSum = rate == 0 ? 0 : (sum * rate * 2 + (100 + rate)) / (2 * (100 + rate));
    position.PaymentFormCode = int(*paymentForm);
    position.ProductTypeCode = int(*productType);
    receipt.Positions.append(position);
    context.StateChanged = true;
    context.Answer["shiftNum"] = state.Shift.Num;
    context.Answer["checkNum"] = receipt.Num;
    context.Answer["goodsNum"] = receipt.Positions.size();
    context.Answer["taxSum"] = position.TaxSum;
    context.Answer["goodsSum"] = position.Sum;
    context.Answer["checkSum"] = receipt.Sum();
}

// Reads and checks the payments against the receipt's total; the change
// comes out of the cash.
std::optional<TPayments> Payments(TCommandContext &context, qint64 total)
{
    TPayments payments;
    payments.Cash = context.Int(u"payment.cash");
    payments.ECash = context.Int(u"payment.ecash");
    payments.Prepayment = context.Int(u"payment.prepayment");
    payments.Credit = context.Int(u"payment.credit");
    payments.Consideration = context.Int(u"payment.consideration");
    payments.Rounding = context.Int(u"roundingSum");
    // Each sum within the drive's range keeps the totals below from overflowing.
    for (const qint64 value : {payments.Cash, payments.ECash, payments.Prepayment, payments.Credit,
                               payments.Consideration, payments.Rounding})
        if (!TMoney::Valid(value)) {
            context.Refuse(TRefusals::BadParameter(QStringLiteral("payment")));
            return std::nullopt;
        }
    // Rounding must be below 100 and no larger than the total, because it is taken off the total
    // before the payments are compared.
    if (payments.Rounding >= 100 || payments.Rounding > total) {
        context.Refuse(TRefusals::RoundingTooLarge());
        return std::nullopt;
    }
    const qint64 due = total - payments.Rounding;
    // Without payments the whole sum is paid in cash.
    if (!context.Find(u"payment"))
        payments.Cash = due;
    // Non-cash payments beyond the due amount are refused rather than turned into change.
    if (payments.NonCash() > due) {
        context.Refuse(TRefusals::NonCashTooLarge());
        return std::nullopt;
    }
    if (payments.Cash + payments.NonCash() < due) {
        context.Refuse(TRefusals::PaymentTooSmall());
        return std::nullopt;
    }
    // With total 1050 and roundingSum 50, due is 1000; paying 2000 in cash with no non-cash gives
    // change 1000.
    payments.Change = payments.Cash + payments.NonCash() - due;
    return payments;
}

// The shift with the receipt's payments added; nothing when a total would
// leave the drive's range.
std::optional<TShiftState> ShiftWithReceipt(const TShiftState &shift, int checkType, const TPayments &payments)
{
    TShiftState result = shift;
    // The totals are those of a copy, so the caller's shift changes only when CloseCheck assigns
    // the result.
    TCheckTotals &totals = result.Check[checkType];
    // Cash is counted net of change: paying 2000 in cash for 1000 due adds 1000.
    const qint64 cash = payments.Cash - payments.Change;
    // All six sums are computed before any is stored, so an overflow in any one of them discards
    // the whole update.
    const std::optional<qint64> sums[] = {
        TMoney::Add(totals.Cash, cash),
        TMoney::Add(totals.ECash, payments.ECash),
        TMoney::Add(totals.Prepayment, payments.Prepayment),
        TMoney::Add(totals.Credit, payments.Credit),
        TMoney::Add(totals.Consideration, payments.Consideration),
        TMoney::Add(shift.Cash, IsIncoming(checkType) ? cash : -cash),
    };
    for (const std::optional<qint64> &sum : sums)
        if (!sum)
            return std::nullopt;
    totals.Cash = *sums[0];
    totals.ECash = *sums[1];
    totals.Prepayment = *sums[2];
    totals.Credit = *sums[3];
    totals.Consideration = *sums[4];
    result.Cash = *sums[5];
    // Qty counts the receipts of this type in the shift.
    ++totals.Qty;
    return result;
}

// Offline, the drive keeps a notification per sold marked item for the
// marking operator; online they go out with the receipt.
void NotifySoldCodes(TRegisterState &state, const TFiscalDocHead &head)
{
    TFiscalDriveState &fn = state.FiscalDrive;
    for (const TReceiptPosition &position : state.Receipt.Positions) {
        if (position.MarkingCode.isEmpty())
            continue;
        // Once removed, the code must be checked again before AddGoods accepts it.
        fn.ValidationTable.removeAll(position.MarkingCode);
        if (fn.IsOffline())
            fn.Notifications.append(
                {++fn.LastNotificationNum, head.DateTime, position.MarkingCode, position.PlannedStatus, position.Qty});
    }
}

void CloseCheck(TCommandContext &context)
{
    if (!ReceiptOpen(context))
        return;
    TRegisterState &state = context.State;
    TReceiptState &receipt = state.Receipt;
    // A receipt without positions cannot be closed; it stays open.
    if (receipt.Positions.isEmpty())
        return context.Refuse(TRefusals::NoPositions());
    const std::optional<TPayments> payments = Payments(context, receipt.Sum());
    if (!payments)
        return;
    const qint64 cashOut = payments->Cash - payments->Change;
    // An outgoing receipt cannot pay out more cash than the shift holds: with 500 in the drawer, a
    // refund paying 600 in cash is refused.
    if (!IsIncoming(receipt.CheckType) && cashOut > state.Shift.Cash)
        return context.Refuse(TRefusals::NotEnoughCash());
    const std::optional<TShiftState> shift = ShiftWithReceipt(state.Shift, receipt.CheckType, *payments);
    if (!shift)
        return context.Refuse(TRefusals::SumTooLarge());
    // Every refusal comes before this point; past it the command has no early return and always
    // changes state.
    if (!TDocumentOutput::Check(context, false))
        return;

    const qint64 due = receipt.Sum() - payments->Rounding;
    state.Shift = *shift;
    // Counting the receipt here is what makes the next OpenCheck number one higher.
    ++state.Shift.ReceiptCount;
    const TFiscalDocHead head = TFnArchive::NextHead(state, due);
    // The last field is CheckType % 4 + 1, so types 0 and 4 both give 1 and types 3 and 7 both
    // give 4. The sum field is the due amount after rounding.
    const QString qr = QStringLiteral("t=%1&s=%2&fn=%3&i=%4&fp=%5&n=%6")
                           .arg(head.DateTime.ToQDateTime().toString(u"yyyyMMddTHHmm"), TDocumentText::Money(due),
                                state.FiscalDrive.FnNum)
                           .arg(head.Num)
                           .arg(head.FiscalSign)
                           .arg(receipt.CheckType % 4 + 1);
    const QString url = QStringLiteral("https://check.zorv-test.ru/?") + qr;
    const QString text = TFiscalDocuments::Receipt(state, receipt, *payments, head, qr, context.Text(u"addHeadInfo"),
                                                   context.Text(u"addInfo"));
    // Types 4 to 7 are stored as correction documents.
    TFnArchive::Store(state, head, receipt.CheckType >= 4 ? fdtCorrection : fdtReceipt, text);
    // This must run before Positions are cleared below, because it walks them.
    NotifySoldCodes(state, head);

    // Printing needs printDoc, paper, and a settings switch that does not hold receipts back.
    const bool printed = receipt.PrintDoc && state.PaperPresence && !context.Settings.ReceiptsLeftUnprinted();
    TDocumentOutput::Deliver(context, text, printed);
    // The journal record from OpenCheck gets the closing data. If no record matches the checkID,
    // nothing is written.
    if (TReceiptRecord *record = state.FindReceipt(receipt.CheckID))
        *record = {receipt.CheckID, csClosed, state.Shift.Num, receipt.Num, head.Num, head.FiscalSign,
                   head.DateTime, url, due, payments->Change};

    context.Answer["shiftNum"] = state.Shift.Num;
    context.Answer["checkNum"] = receipt.Num;
    context.Answer["changeSum"] = payments->Change;
    context.Answer["fiscalDocNum"] = head.Num;
    context.Answer["fiscalSign"] = head.FiscalSign.toStdString();
    context.Answer["dateTime"] = TRegisterDateTexts::DateTimeText(head.DateTime).toStdString();
    context.Answer["checkUrl"] = url.toStdString();

    // Positions are dropped, but Num, CheckID and PendingDocNum stay, so RepeatPrint can fetch the
    // stored text by document number.
    if (receipt.PrintDoc && !printed) {
        // Fiscalised but not on paper: waits for "RepeatPrint".
        receipt.Status = rsClosedNotPrinted;
        receipt.PendingDocNum = head.Num;
        receipt.Positions.clear();
    } else {
        // When printDoc is false, the lack of paper output is no failure and the receipt is
        // cleared.
        receipt = {};
    }
}

void GetCheckStatus(TCommandContext &context)
{
    const QString checkID = context.Text(u"checkID");
    if (checkID.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("checkID")));
    const qint64 depth = context.Int(u"checkCount", 1);
    const QList<TReceiptRecord> &journal = context.State.Journal;
    // Walks the journal from the newest record back and looks at no more than checkCount records,
    // but at least one. With 10 records and checkCount 3, it checks indexes 9, 8 and 7. The newest
    // match wins, so a reused checkID reports its latest receipt.
    for (qsizetype i = journal.size() - 1; i >= 0 && journal.size() - i <= qMax<qint64>(depth, 1); --i) {
        const TReceiptRecord &record = journal[i];
        if (record.CheckID != checkID)
            continue;
        context.Answer["statusCode"] = record.StatusCode;
        TJsonValue info = {{"shiftNum", record.ShiftNum}, {"checkNum", record.CheckNum}};
        // Only closed receipts carry fiscal data. Open or reset ones report just their shift and
        // number.
        if (record.StatusCode == csClosed) {
            info["fiscalDocNum"] = record.FiscalDocNum;
            info["fiscalSign"] = record.FiscalSign.toStdString();
            info["dateTime"] = TRegisterDateTexts::DateTimeText(record.DateTime).toStdString();
            info["checkUrl"] = record.CheckUrl.toStdString();
            info["checkSum"] = record.CheckSum;
            info["changeSum"] = record.ChangeSum;
        }
        context.Answer["checkInfo"] = std::move(info);
        return;
    }
    // Reached when no record in the searched window has this checkID.
    context.Answer["statusCode"] = csNotFound;
}

void RepeatPrint(TCommandContext &context)
{
    TRegisterState &state = context.State;
    // Only a receipt left unprinted by CloseCheck can be reprinted.
    if (state.Receipt.Status != rsClosedNotPrinted)
        return context.Refuse(TRefusals::NothingToReprint());
    // The settings switch is checked before paper, so it refuses even when paper is present.
    if (context.Settings.RepeatPrintFails())
        return context.Refuse(TRefusals::ReprintImpossible());
    if (!state.PaperPresence)
        return context.Refuse(TRefusals::NoPaper());
    const std::optional<QString> text = TFnArchive::DocumentText(state, state.Receipt.PendingDocNum);
    // The archived text of the pending document goes to the device, or an empty text if the
    // archive returns none.
    state.RecordDevice(QStringLiteral("document"), text.value_or(QString()));
    // Clearing ends the pending state, so a second RepeatPrint is refused.
    state.Receipt = {};
    context.StateChanged = true;
}

void ResetCheck(TCommandContext &context)
{
    TRegisterState &state = context.State;
    const bool fullReset = context.Flag(u"fullReset");
    if (state.Receipt.Status == rsOpen) {
        // An open receipt's journal record becomes csReset so GetCheckStatus reports it. A receipt
        // waiting for printing keeps csClosed, since it was fiscalised.
        if (TReceiptRecord *record = state.FindReceipt(state.Receipt.CheckID))
            record->StatusCode = csReset;
    } else if (!fullReset) {
        return context.Refuse(TRefusals::NoOpenReceipt());
    }
    // A full reset also drops a receipt waiting to be printed and a marking
    // check in progress.
    state.Receipt = {};
    if (fullReset)
        state.Marking = {};
    context.StateChanged = true;
}

} // namespace

void TReceiptCommandSet::Register(TCommandDispatcher &dispatcher)
{
    // The registered names are what the dispatcher matches incoming command names against.
    dispatcher.Register(QStringLiteral("OpenCheck"), OpenCheck);
    dispatcher.Register(QStringLiteral("AddGoods"), AddGoods);
    dispatcher.Register(QStringLiteral("CloseCheck"), CloseCheck);
    dispatcher.Register(QStringLiteral("GetCheckStatus"), GetCheckStatus);
    dispatcher.Register(QStringLiteral("RepeatPrint"), RepeatPrint);
    dispatcher.Register(QStringLiteral("ResetCheck"), ResetCheck);
}
