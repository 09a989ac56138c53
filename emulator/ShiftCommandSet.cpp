/*
 * Implements the shift, cash and fiscal-drive archive commands and registers them with the
 * dispatcher under their protocol names. Each handler reads once whether printing was asked, then
 * runs its guards in order and returns at the first refusal. The handlers that change the shift do
 * so only after every guard, the output check included, has passed. Fiscal documents go through
 * IssueDocument, which takes the next archive head, renders, stores and delivers the text, then
 * answers with its number, sign and time. Cash documents and X reports are only rendered and
 * delivered, and archived documents are read back by number.
 */
#include "emulator/ShiftCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/CommandGuards.h"
#include "emulator/DocumentOutput.h"
#include "emulator/FnArchive.h"
#include "emulator/Money.h"
#include "emulator/RegisterDateTexts.h"

namespace {

// The three answer fields of every fiscal document; the date-time goes out in the register's own
// text form.
void AnswerFiscalDocument(TCommandContext &context, const TFiscalDocHead &head)
{
    context.Answer["fiscalDocNum"] = head.Num;
    context.Answer["fiscalSign"] = head.FiscalSign.toStdString();
    context.Answer["dateTime"] = TRegisterDateTexts::DateTimeText(head.DateTime).toStdString();
}

// Issues a fiscal document made by the renderer and sends it where asked.
template <typename TRender>
TFiscalDocHead IssueDocument(TCommandContext &context, int type, bool print, TRender render)
{
    // The head is taken before rendering because the renderer prints its number, sign and time
    // into the text.
    const TFiscalDocHead head = TFnArchive::NextHead(context.State);
    const QString text = render(head);
    // Stored under the head's number, which DocumentFromFn and ReportFnRegistration later look up.
    TFnArchive::Store(context.State, head, type, text);
    TDocumentOutput::Deliver(context, text, print);
    AnswerFiscalDocument(context, head);
    return head;
}

void OpenShift(TCommandContext &context)
{
    // Read once and handed to both the output check and the delivery, so the two agree.
    const bool print = TDocumentOutput::PrintRequested(context);
    if (!TCommandGuards::FiscalMode(context) || !TCommandGuards::NoReceipt(context))
        return;
    if (context.State.Shift.IsOpen)
        return context.Refuse(TRefusals::ShiftAlreadyOpen());
    // The output check comes before any shift field is touched, so a refusal here leaves the shift
    // closed with its old number.
    if (!TDocumentOutput::Check(context, print))
        return;
    TShiftState &shift = context.State.Shift;
    shift.IsOpen = true;
    // A closed shift 4 reopens as shift 5; the report rendered below already sees the new number
    // and the zeroed counters.
    ++shift.Num;
    shift.LastOpen = context.State.NowDateTime();
    shift.Bring = 0;
    shift.Withdraw = 0;
    shift.ReceiptCount = 0;
    shift.Check = {};
    // Taken before IssueDocument because the renderer lambda captures it by reference.
    const TCashierData cashier = TCommandGuards::Cashier(context);
    IssueDocument(context, fdtShiftOpen, print, [&](const TFiscalDocHead &head) {
        return TFiscalDocuments::ShiftReport(context.State, true, head, cashier);
    });
    // The answer carries the number of the shift just opened.
    context.Answer["shiftNum"] = shift.Num;
}

void CloseShift(TCommandContext &context)
{
    const bool print = TDocumentOutput::PrintRequested(context);
    if (!TCommandGuards::FiscalMode(context) || !TCommandGuards::NoReceipt(context)
        || !TCommandGuards::OpenShift(context, true) || !TDocumentOutput::Check(context, print))
        return;
    TShiftState &shift = context.State.Shift;
    // With cash mode 0 the drawer counts as emptied at close: Cash 1500 and Withdraw 200 become
    // Cash 0 and Withdraw 1700, before the report is rendered so it shows them.
    if (context.State.Config.CashMode == 0) {
        shift.Withdraw += shift.Cash;
        shift.Cash = 0;
    }
    const TCashierData cashier = TCommandGuards::Cashier(context);
    IssueDocument(context, fdtShiftClose, print, [&](const TFiscalDocHead &head) {
        return TFiscalDocuments::ShiftReport(context.State, false, head, cashier);
    });
    // Cleared only after the report has been issued, so the report is rendered while the shift
    // still counts as open.
    shift.IsOpen = false;
    context.Answer["shiftNum"] = shift.Num;
}

// Bringing adds the sum to Cash and Bring; withdrawing takes it from Cash and adds it to Withdraw.
void MoveCash(TCommandContext &context, bool bring)
{
    const bool print = TDocumentOutput::PrintRequested(context);
    if (!TCommandGuards::FiscalMode(context) || !TCommandGuards::NoReceipt(context)
        || !TCommandGuards::OpenShift(context))
        return;
    const std::optional<qint64> sum = context.RequiredInt(u"cash");
    // RequiredInt gives nothing for a missing "cash", and the handler stops without a refusal of
    // its own.
    if (!sum)
        return;
    TShiftState &shift = context.State.Shift;
    // Zero and negative sums are refused as well as any sum TMoney::Valid rejects.
    if (*sum <= 0 || !TMoney::Valid(*sum))
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("cash")));
    // Cash 500 with a withdrawal of 600 is refused; withdrawing exactly 500 leaves Cash 0.
    if (!bring && *sum > shift.Cash)
        return context.Refuse(TRefusals::NotEnoughCash());
    // A reference to the counter this direction changes, written only at the end.
    qint64 &moved = bring ? shift.Bring : shift.Withdraw;
    // Both new totals are computed before anything is written, so an overflow in either refuses
    // the command with the shift unchanged; Cash 1000 and Bring 0 with a bring of 250 give 1250
    // and 250.
    const std::optional<qint64> cash = TMoney::Add(shift.Cash, bring ? *sum : -*sum);
    const std::optional<qint64> movedTotal = TMoney::Add(moved, *sum);
    if (!cash || !movedTotal)
        return context.Refuse(TRefusals::SumTooLarge());
    // Checked after the sums but still before writing.
    if (!TDocumentOutput::Check(context, print))
        return;
    shift.Cash = *cash;
    moved = *movedTotal;
    // A cash document is neither stored in the archive nor answered with a fiscal number.
    const QString text = TFiscalDocuments::CashDocument(context.State, bring, *sum, TCommandGuards::Cashier(context));
    TDocumentOutput::Deliver(context, text, print);
}

void ReportStatusOfSettlements(TCommandContext &context)
{
    const bool print = TDocumentOutput::PrintRequested(context);
    if (!TCommandGuards::FiscalMode(context) || !TCommandGuards::NoReceipt(context)
        || !TDocumentOutput::Check(context, print))
        return;
    const TCashierData cashier = TCommandGuards::Cashier(context);
    // Unlike the X report, the settlements report is archived and answered with its fiscal fields.
    IssueDocument(context, fdtSettlements, print, [&](const TFiscalDocHead &head) {
        return TFiscalDocuments::SettlementsReport(context.State, head, cashier);
    });
}

void PrintReport(TCommandContext &context)
{
    const bool print = TDocumentOutput::PrintRequested(context);
    const std::optional<qint64> code = context.RequiredInt(u"reportCode");
    if (!code)
        return;
    // Only report codes 1 and 2 are accepted; the code is checked before registration, receipt and
    // output.
    if (*code != 1 && *code != 2)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("reportCode")));
    if (!context.State.FiscalDrive.IsRegistered())
        return context.Refuse(TRefusals::NotRegistered());
    if (!TCommandGuards::NoReceipt(context) || !TDocumentOutput::Check(context, print))
        return;
    // The X report is rendered and delivered only, with nothing stored.
    TDocumentOutput::Deliver(context, TFiscalDocuments::XReport(context.State, int(*code)), print);
}

// A document of the archive; a copy carries the mark "КОПИЯ".
void DocumentFromFn(TCommandContext &context, QStringView numberKey, bool copy)
{
    const bool print = TDocumentOutput::PrintRequested(context);
    // The key differs by command: "fiscalDocNum" for PrintDocFromFN, "number" for GetFnDocument;
    // neither fiscal mode nor an open receipt is checked here.
    const int num = int(context.Int(numberKey));
    const std::optional<QString> text = TFnArchive::DocumentText(context.State, num);
    // An unknown number is refused with that number in the refusal.
    if (!text)
        return context.Refuse(TRefusals::DocumentNotFound(num));
    if (!TDocumentOutput::Check(context, print))
        return;
    TDocumentOutput::Deliver(context, copy ? TFiscalDocuments::Copy(*text) : *text, print);
}

void ReportFnRegistration(TCommandContext &context)
{
    const bool print = TDocumentOutput::PrintRequested(context);
    const TFiscalDriveState &fn = context.State.FiscalDrive;
    if (!fn.IsRegistered())
        return context.Refuse(TRefusals::NotRegistered());
    const int number = int(context.Int(u"number"));
    // Number 0 means the current registration and 1 to N the stored ones by 1-based position; with
    // two stored, 3 and −1 are refused.
    if (number < 0 || number > fn.Registrations.size())
        return context.Refuse(TRefusals::RegistrationNotFound(number));
    const TJsonValue &registration = number == 0 ? fn.CurrentRegistration() : fn.Registrations[number - 1];
    // The registration's own record holds only its document number; the text comes from the
    // archive, and a missing document is refused with the registration number, not the document
    // number.
    const std::optional<QString> text =
        TFnArchive::DocumentText(context.State, TJson::ReadInt(registration, u"fiscalDocNum"));
    if (!text)
        return context.Refuse(TRefusals::RegistrationNotFound(number));
    if (!TDocumentOutput::Check(context, print))
        return;
    TDocumentOutput::Deliver(context, *text, print);
}

} // namespace

// BringMoney and WithdrawMoney share MoveCash; PrintDocFromFN delivers an archived document as a
// copy, GetFnDocument as it is.
void TShiftCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("OpenShift"), OpenShift);
    dispatcher.Register(QStringLiteral("CloseShift"), CloseShift);
    dispatcher.Register(QStringLiteral("BringMoney"), [](TCommandContext &c) { MoveCash(c, true); });
    dispatcher.Register(QStringLiteral("WithdrawMoney"), [](TCommandContext &c) { MoveCash(c, false); });
    dispatcher.Register(QStringLiteral("ReportStatusOfSettlements"), ReportStatusOfSettlements);
    dispatcher.Register(QStringLiteral("PrintReport"), PrintReport);
    dispatcher.Register(QStringLiteral("PrintDocFromFN"),
                        [](TCommandContext &c) { DocumentFromFn(c, u"fiscalDocNum", true); });
    dispatcher.Register(QStringLiteral("GetFnDocument"), [](TCommandContext &c) { DocumentFromFn(c, u"number", false); });
    dispatcher.Register(QStringLiteral("ReportFnRegistration"), ReportFnRegistration);
}
