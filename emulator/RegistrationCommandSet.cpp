/*
 * Implements the three fiscal-drive lifecycle commands and registers them with the dispatcher.
 * RegisterKKT checks the drive state, the open receipt and the shift, then the request data,
 * builds a registration record and appends it to the drive. It then stores the report through
 * TFnArchive and prints it when paper is present. CloseFN follows the same head, report, store and
 * print order. Both answer with the new document's number, fiscal sign and time.
 */
#include "emulator/RegistrationCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/CommandGuards.h"
#include "emulator/FnArchive.h"
#include "emulator/RegisterDateTexts.h"

namespace {

void AnswerFiscalDocument(TCommandContext &context, const TFiscalDocHead &head)
{
    context.Answer["fiscalDocNum"] = head.Num;
    context.Answer["fiscalSign"] = head.FiscalSign.toStdString();
    context.Answer["dateTime"] = TRegisterDateTexts::DateTimeText(head.DateTime).toStdString();
}

void PrintIfPaper(TRegisterState &state, const QString &text)
{
    // Without paper the document is still stored by the caller; only the printed copy is skipped.
    if (state.PaperPresence)
        state.RecordDevice(QStringLiteral("document"), text);
}

void GetRegistrationInfo(TCommandContext &context)
{
    const TFiscalDriveState &fn = context.State.FiscalDrive;
    if (!fn.IsRegistered())
        return context.Refuse(TRefusals::NotRegistered());
    // Number 0 asks for the current registration; 1 up to the count pick from the list in order,
    // so with three registrations number 2 gives Registrations[1].
    const int number = int(context.Int(u"number"));
    if (number < 0 || number > fn.Registrations.size())
        return context.Refuse(TRefusals::RegistrationNotFound(number));
    context.Answer["registrationInfo"] = number == 0 ? fn.CurrentRegistration() : fn.Registrations[number - 1];
}

// The registration as the drive keeps it, from the request.
TJsonValue RegistrationRecord(const TCommandContext &context, TDateTime now)
{
    TJsonValue record = {{"dateTime", TRegisterDateTexts::DateTimeText(now).toStdString()}};
    // Only keys the request carries are copied; an absent key stays out of the record instead of
    // appearing as null.
    for (const char *key : {"cashierInfo", "owner", "kkt", "ofd", "oism", "taxSystem", "senderEmail", "siteFNS",
                            "orAttribute", "reason"})
        if (const TJsonValue *value = context.Find(QString::fromLatin1(key)))
            record[key] = *value;
    // The automat number is sent inside the modes and kept with the register.
    TJsonValue &kkt = record["kkt"];
    // record["kkt"] creates a null member when the request had no "kkt", so it is replaced by an
    // empty object before members are written into it.
    if (!kkt.is_object())
        kkt = TJsonValue::object();
    // The number is read before it is erased from the modes, then written at the top level of
    // "kkt" whether or not the request held one.
    const QString automatNum = TJson::ReadText(kkt, u"mode.automatNum");
    if (kkt.contains("mode") && kkt["mode"].is_object())
        kkt["mode"].erase("automatNum");
    kkt["automatNum"] = automatNum.toStdString();
    kkt["kktNum"] = context.State.Identity.KktNum.toStdString();
    return record;
}

bool CheckRegistrationData(TCommandContext &context)
{
    for (const char16_t *key : {u"owner.name", u"owner.inn", u"kkt.regNum", u"kkt.address"})
        if (context.Text(key).trimmed().isEmpty()) {
            context.Refuse(TRefusals::MissingParameter(QString::fromUtf16(key)));
            return false;
        }
    const TJsonValue *taxSystem = context.Find(u"taxSystem");
    if (!taxSystem || !taxSystem->is_array() || taxSystem->empty()) {
        context.Refuse(TRefusals::MissingParameter(QStringLiteral("taxSystem")));
        return false;
    }
    // Every code must be an integer from 0 to 5; a single bad element refuses the whole request.
    for (const TJsonValue &code : *taxSystem)
        if (!code.is_number_integer() || code.get<qint64>() < 0 || code.get<qint64>() > 5) {
            context.Refuse(TRefusals::BadParameter(QStringLiteral("taxSystem")));
            return false;
        }
    // An online register needs its data operator.
    if (!context.Flag(u"kkt.mode.offline") && context.Text(u"ofd.inn").trimmed().isEmpty()) {
        context.Refuse(TRefusals::MissingParameter(QStringLiteral("ofd.inn")));
        return false;
    }
    return true;
}

// What a re-registration of the same drive cannot change: the owner's INN
// (that needs a new drive), and the way to offline while documents or
// notifications still wait for their operator.
bool CheckReregistration(TCommandContext &context)
{
    const TFiscalDriveState &fn = context.State.FiscalDrive;
    // A reason of 0 is refused, so a re-registration must always state why it happens.
    if (context.Int(u"reason") == 0) {
        context.Refuse(TRefusals::ReasonMissing());
        return false;
    }
    // The request's INN is trimmed, but the stored one is compared exactly as it was stored.
    if (context.Text(u"owner.inn").trimmed() != TJson::ReadText(fn.CurrentRegistration(), u"owner.inn")) {
        context.Refuse(TRefusals::OwnerInnChanged());
        return false;
    }
    // Only the switch from online to offline is checked; a register that is already offline, or
    // that stays online, passes with documents still pending.
    if (!fn.IsOffline() && context.Flag(u"kkt.mode.offline") &&
        (fn.UnsignedDocs.Qty > 0 || !fn.Notifications.isEmpty())) {
        context.Refuse(TRefusals::UnsentDocuments());
        return false;
    }
    return true;
}

void RegisterKKT(TCommandContext &context)
{
    TRegisterState &state = context.State;
    TFiscalDriveState &fn = state.FiscalDrive;
    if (fn.State != fnsReady && fn.State != fnsFiscalMode)
        return context.Refuse(TRefusals::FnStateForbids());
    if (!TCommandGuards::NoReceipt(context))
        return;
    if (state.Shift.IsOpen)
        return context.Refuse(TRefusals::ShiftIsOpen());
    if (!CheckRegistrationData(context))
        return;
    // A drive in fiscal mode that holds no registration is treated as a first registration.
    const bool reregistration = fn.State == fnsFiscalMode && fn.IsRegistered();
    if (reregistration && !CheckReregistration(context))
        return;

    // The head is taken first so that the record's "dateTime" is the same moment as the document's
    // own.
    const TFiscalDocHead head = TFnArchive::NextHead(state);
    TJsonValue record = RegistrationRecord(context, head.DateTime);
    // A first registration keeps no reason, even when the request sent one.
    if (!reregistration)
        record.erase("reason");
    record["fiscalDocNum"] = head.Num;
    record["fiscalSign"] = head.FiscalSign.toStdString();
    // The record is appended and the drive set to fiscal mode before the report is built, so the
    // report is made from the updated state.
    fn.Registrations.append(record);
    ++fn.RegistrationCount;
    fn.State = fnsFiscalMode;
    const QString text = TFiscalDocuments::RegistrationReport(state, record, head, reregistration);
    TFnArchive::Store(state, head, reregistration ? fdtReregistration : fdtRegistration, text);
    PrintIfPaper(state, text);
    context.StateChanged = true;
    AnswerFiscalDocument(context, head);
}

void CloseFN(TCommandContext &context)
{
    if (!TCommandGuards::FiscalMode(context) || !TCommandGuards::NoReceipt(context))
        return;
    TRegisterState &state = context.State;
    if (state.Shift.IsOpen)
        return context.Refuse(TRefusals::ShiftIsOpen());
    const TFiscalDocHead head = TFnArchive::NextHead(state);
    const QString text = TFiscalDocuments::FnCloseReport(state, head, TCommandGuards::Cashier(context),
                                                         context.Text(u"address"), context.Text(u"location"));
    TFnArchive::Store(state, head, fdtFnClose, text);
    PrintIfPaper(state, text);
    // Online the drive waits in post-fiscal mode until the data operator
    // has every document; offline there is nothing to wait for.
    state.FiscalDrive.State = state.FiscalDrive.UnsignedDocs.Qty > 0 ? fnsPostFiscalMode : fnsClosed;
    context.StateChanged = true;
    AnswerFiscalDocument(context, head);
}

} // namespace

void TRegistrationCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("GetRegistrationInfo"), GetRegistrationInfo);
    dispatcher.Register(QStringLiteral("RegisterKKT"), RegisterKKT);
    dispatcher.Register(QStringLiteral("CloseFN"), CloseFN);
}
