/*
 * Handlers for the marking-code check cycle and the offline notification report. CheckMarkingCode
 * analyses the code and stores one pending TMarkingCheck. GetMarkingCodeCheckResult is then polled
 * until its countdown runs out and gives the operator's verdict. AcceptMarkingCode or
 * RejectMarkingCode ends the check; accepting also adds the code to the drive's validation table.
 * Settings can patch the answers of the first two commands.
 */
#include "emulator/MarkingCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/CommandGuards.h"
#include "emulator/DocumentOutput.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/MarkingCode.h"
#include "emulator/RegisterDateTexts.h"

namespace {

TMarkingCodeAnalysis Analysis(const TMarkingCheck &check)
{
    // Analyse depends only on the code bytes, so recomputing it from the stored check gives the
    // same type and results that CheckMarkingCode reported.
    return TMarkingCodeAnalysis::Analyse(check.Code);
}

void ApplyAnswerPatch(TCommandContext &context, const QString &command)
{
    // A configured patch is merged over the built answer as a JSON merge patch; parse is called
    // with exceptions off, so text that does not parse gives a discarded value instead of
    // throwing.
    const QByteArray patch = context.Settings.MarkingAnswerPatch(command);
    if (!patch.isEmpty())
        context.Answer.merge_patch(TJsonValue::parse(patch.toStdString(), nullptr, false));
}

void CheckMarkingCode(TCommandContext &context)
{
    if (!TCommandGuards::FiscalMode(context))
        return;
    const std::optional<QByteArray> code = context.RequiredBase64(u"mc", TRefusals::BadMarkingCode());
    if (!code)
        return;
    // Empty codes and codes longer than MarkingCodeLimit (256 bytes) are refused before any state
    // changes.
    if (code->isEmpty() || code->size() > TFiscalDriveState::MarkingCodeLimit)
        return context.Refuse(TRefusals::BadMarkingCode());
    const std::optional<qint64> plannedStatus = context.RequiredInt(u"plannedStatus");
    if (!plannedStatus)
        return;
    if (!QList<qint64>{1, 2, 3, 4, 255}.contains(*plannedStatus))
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("plannedStatus")));

    TRegisterState &state = context.State;
    const TMarkingCodeAnalysis analysis = TMarkingCodeAnalysis::Analyse(*code);
    // A new check replaces one the cashier left undecided.
    TMarkingCheck &check = state.Marking;
    // Resetting the whole check first clears anything an earlier check left, such as its poll
    // count.
    check = {};
    check.Active = true;
    check.Code = *code;
    check.PlannedStatus = int(*plannedStatus);
    // A missing qty defaults to 10000.
    check.Qty = context.Int(u"qty", 10000);
    check.MeasureUnit = int(context.Int(u"measureUnit"));
    check.ProcessingMode = int(context.Int(u"processingMode"));
    check.McType = analysis.McType;
    check.GoodsId = analysis.GoodsId;
    check.FnCheckResult = analysis.CheckResult;
    check.FnValid = analysis.Valid;
    // Offline is captured now, so a mode change during the check does not alter how it is polled
    // or accepted.
    check.Offline = state.FiscalDrive.IsOffline();
    // PollsLeft is how many result polls answer isCompleted false before the verdict.
    check.PollsLeft = context.Settings.OnlineCheckPolls();
    context.StateChanged = true;

    context.Answer["fnCheck"] = {{"checkResult", analysis.CheckResult},
                                 {"isValid", analysis.Valid},
                                 {"result", analysis.FnRaw()}};
    context.Answer["mcInfo"] = {{"mcType", analysis.McType}, {"mcGoodsID", analysis.GoodsId.toStdString()}};
    context.Answer["isOfflineMode"] = check.Offline;
    ApplyAnswerPatch(context, QStringLiteral("CheckMarkingCode"));
}

bool CheckInProgress(TCommandContext &context)
{
    if (context.State.Marking.Active)
        return true;
    context.Refuse(TRefusals::NoMarkingCheck());
    return false;
}

void GetMarkingCodeCheckResult(TCommandContext &context)
{
    if (!CheckInProgress(context))
        return;
    TMarkingCheck &check = context.State.Marking;
    if (check.Offline)
        return context.Refuse(TRefusals::OfflineNoOnlineCheck());
    // Each early poll uses one step of the countdown and marks the state changed, so the decrement
    // is recorded.
    if (check.PollsLeft > 0) {
        --check.PollsLeft;
        context.StateChanged = true;
        context.Answer["isCompleted"] = false;
        return;
    }
    const TMarkingCodeAnalysis analysis = Analysis(check);
    // An unrecognised code (type 0) gets processingResult 2 and no mcCheckResult or
    // plannedStatusCheckResult members.
    const bool recognised = analysis.McType != 0;
    // For a code with an 88-character tail and key group 91 whose tail is not one repeated
    // character, Valid is true and raw is 1|2|4|8 = 15; a forged tail gives 13.
    const int raw = analysis.OnlineRaw();
    context.Answer["isCompleted"] = true;
    TJsonValue online = {{"result", 0}, {"description", "Проверка выполнена"}};
    online["processingResult"] = recognised ? 0 : 2;
    if (recognised) {
        online["mcCheckResult"] = (raw & 2) != 0;
        online["plannedStatusCheckResult"] = 1;
    }
    online["mcCheckResultRaw"] = raw;
    online["correctedData"] = {{"mcType", analysis.McType},
                               {"mcGoodsID", analysis.GoodsId.toStdString()},
                               {"processingMode", check.ProcessingMode}};
    context.Answer["onlineCheck"] = std::move(online);
    ApplyAnswerPatch(context, QStringLiteral("GetMarkingCodeCheckResult"));
}

void AcceptMarkingCode(TCommandContext &context)
{
    if (!CheckInProgress(context))
        return;
    TRegisterState &state = context.State;
    const TMarkingCheck &check = state.Marking;
    // Online checks must finish polling before they can be accepted; offline checks skip the wait.
    if (!check.Offline && check.PollsLeft > 0)
        return context.Refuse(TRefusals::OnlineCheckPending());
    const TMarkingCodeAnalysis analysis = Analysis(check);
    // Offline acceptance reports the drive's own result: 3 for a checked valid code, 1 for a
    // checked invalid one, and 0 when the drive could not check it.
    context.Answer["mcCheckResultRaw"] = check.Offline ? analysis.FnRaw() : analysis.OnlineRaw();
    // AcceptCode ignores a code already in the table and drops the oldest codes beyond its limit.
    state.FiscalDrive.AcceptCode(check.Code);
    state.Marking = {};
    context.StateChanged = true;
}

void RejectMarkingCode(TCommandContext &context)
{
    if (!CheckInProgress(context))
        return;
    context.State.Marking = {};
    context.StateChanged = true;
}

void AbortMarkingCodeChecking(TCommandContext &context)
{
    // Unlike reject, abort needs no check in progress, so it never refuses.
    context.State.Marking = {};
    context.StateChanged = true;
}

void ClearMarkingCodeValidationTable(TCommandContext &context)
{
    if (context.State.Receipt.Status == rsOpen)
        return context.Refuse(TRefusals::ReceiptOpen());
    context.State.FiscalDrive.ValidationTable.clear();
    context.StateChanged = true;
}

// The report file: its own name up to a zero byte, then the notifications.
QByteArray CrptReport(const TRegisterState &state, const TEmulatorSettings &settings)
{
    const TFiscalDriveState &fn = state.FiscalDrive;
    QByteArray name = settings.CrptReportName();
    if (name.isEmpty())
        name = QStringLiteral("crpt_%1_%2.crpt")
                   .arg(fn.FnNum, state.Now().toString(QStringLiteral("yyyyMMdd_HHmmss")))
                   .toLatin1();
    QByteArray report = name + '\0';
    report += QStringLiteral("ZORV740 CRPT\nKKT=%1\nFN=%2\nCOUNT=%3\n")
                  .arg(state.Identity.KktNum, fn.FnNum)
                  .arg(fn.Notifications.size())
                  .toLatin1();
    // Each notification becomes one semicolon-separated line, with its code in base64 so that
    // group separators and other bytes stay on that line.
    for (const TMarkingNotification &n : fn.Notifications)
        report += QStringLiteral("%1;%2;%3;%4;%5\n")
                      .arg(n.Num)
                      .arg(TRegisterDateTexts::DateTimeText(n.DateTime))
                      .arg(n.PlannedStatus)
                      .arg(n.Qty)
                      .arg(QString::fromLatin1(n.Code.toBase64()))
                      .toLatin1();
    return report;
}

void FnOfflineConfirm(TCommandContext &context)
{
    if (!TCommandGuards::FiscalMode(context))
        return;
    TRegisterState &state = context.State;
    // The report exists only for offline work; a register working online is refused.
    if (!state.FiscalDrive.IsOffline())
        return context.Refuse(TRefusals::NotOffline());
    const bool forming = context.Flag(u"isForming");
    if (forming) {
        if (context.Text(u"filename").isEmpty())
            return context.Refuse(TRefusals::MissingParameter(QStringLiteral("filename")));
        // When isForming is set, a failed output check or write returns before notifications are
        // cleared or the state is marked changed.
        if (!TDocumentOutput::Check(context, false)
            || !TDocumentOutput::WriteFile(context, CrptReport(state, context.Settings)))
            return;
    }
    // Extinguished notifications count as delivered to the operator.
    if (context.Flag(u"isAccept"))
        state.FiscalDrive.Notifications.clear();
    context.StateChanged = true;
}

} // namespace

void TMarkingCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("CheckMarkingCode"), CheckMarkingCode);
    dispatcher.Register(QStringLiteral("GetMarkingCodeCheckResult"), GetMarkingCodeCheckResult);
    dispatcher.Register(QStringLiteral("AcceptMarkingCode"), AcceptMarkingCode);
    dispatcher.Register(QStringLiteral("RejectMarkingCode"), RejectMarkingCode);
    dispatcher.Register(QStringLiteral("AbortMarkingCodeChecking"), AbortMarkingCodeChecking);
    dispatcher.Register(QStringLiteral("ClearMarkingCodeValidationTable"), ClearMarkingCodeValidationTable);
    dispatcher.Register(QStringLiteral("FnOfflineConfirm"), FnOfflineConfirm);
}
