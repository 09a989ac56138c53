/*
 * Builds the tasks a fleet run performs on one register: each public function returns a lambda
 * that takes a session and a result, runs protocol exchanges through the session, and fills the
 * result's Data (JSON), one-line Summary, optional Text and, for status and health, a Snapshot. A
 * task returns false as soon as its exchange fails and returns true only after filling the result.
 * Tasks that take a TFleetContext copy it into the lambda, so they use the clock, cashier and
 * limits given when the task was built. The anonymous helpers turn register structures into the
 * JSON, summaries and snapshots that several tasks share.
 */
#include "fleet/FleetCommands.h"

#include "fiscal/ShiftOperations.h"
#include "fleet/FleetJson.h"
#include "fleet/FleetSession.h"
#include "fleet/FleetState.h"
#include "health/HealthFindings.h"
#include "health/HealthReading.h"
#include "session/CashierCheck.h"
#include "session/ClockOutcome.h"
#include "session/DocumentFetch.h"
#include "session/InfoLayout.h"

using namespace Qt::Literals::StringLiterals;
using namespace FleetJson;

namespace TFleetCommands {

namespace {

TFleetJson ShiftJson(const TShiftInfo &shift)
{
    // Status uses this under "shift" and ShiftStatus uses it as the whole Data, so both report the
    // same members.
    return {{"open", shift.IsOpen}, {"number", shift.Num}, {"openedAt", RegisterTime(shift.LastOpen)},
            {"expired24h", shift.Is24Expired}};
}

QString ShiftSummary(const TShiftInfo &shift)
{
    // Example: a closed shift number 12 gives "смена 12 закрыта". An open one past 24 hours gives
    // "смена 12 открыта с ", the opening time to the minute, and ", больше 24 ч".
    if (!shift.IsOpen)
        return u"смена "_s + QString::number(shift.Num) + u" закрыта"_s;
    return u"смена "_s + QString::number(shift.Num) + u" открыта с "_s + TInfoLayout::DateTimeMinutes(shift.LastOpen)
           + (shift.Is24Expired ? u", больше 24 ч"_s : QString());
}

std::optional<QDateTime> Utc(TDateTime value)
{
    // A zero register time means no time is known, so it becomes an empty value rather than a
    // date; any other time is converted to UTC.
    if (value.IsZero())
        return std::nullopt;
    return value.ToQDateTime().toUTC();
}

TFleetSnapshot SnapshotOf(const TFleetContext &context, const TFleetTarget &target, const TStatusInfo &status,
                          const QString &kind)
{
    const TFNInfo &fn = status.FNInfo;
    // A zero expiry gives no FnExpiry. The oldest unsent document or notification time is read
    // only when its count is above zero, so an empty queue has no date. TakenAt is the context's
    // clock in UTC.
    return {.KktNum = status.KktNum,
            .Name = target.Entry.Name,
            .Address = target.Address(),
            .TakenAt = context.Now().toUTC(),
            .Source = context.Source,
            .Kind = kind,
            .FnExpiry = fn.ExpiryDate.IsZero() ? std::nullopt : std::optional(fn.ExpiryDate.ToQDateTime().date()),
            .UnsentDocs = fn.UnsignedDocs_Qty,
            .OldestUnsentDoc = fn.UnsignedDocs_Qty > 0 ? Utc(fn.UnsignedDocs_FirstDateTime) : std::nullopt,
            .UnsentNotifications = fn.UnsignedNotifications_Qty,
            .OldestUnsentNotification =
                fn.UnsignedNotifications_Qty > 0 ? Utc(fn.UnsignedNotifications_FirstDateTime) : std::nullopt};
}

TFleetJson StatusJson(const TStatusInfo &status)
{
    const TFNInfo &fn = status.FNInfo;
    // The first-unsent times are written as JSON null when their count is zero, matching the empty
    // values in the snapshot.
    return {{"dateTime", RegisterTime(status.DateTime)},
            {"paper", status.PaperPresence},
            {"lidClosed", status.LidIsClosed},
            {"shift", ShiftJson(status.ShiftInfo)},
            {"check", {{"open", status.CheckInfo.IsOpen}, {"number", status.CheckInfo.Num}}},
            {"fn",
             {{"number", Text(fn.FNNum)},
              {"status", Text(TInfoLayout::FNStatusName(fn.Status))},
              {"expiry", RegisterTime(fn.ExpiryDate)},
              {"flags", fn.Flags},
              {"lastDocNumber", fn.LastDoc_Num},
              {"lastDocDateTime", RegisterTime(fn.LastDoc_DateTime)},
              {"unsentDocs", fn.UnsignedDocs_Qty},
              {"unsentDocsFirstDateTime", fn.UnsignedDocs_Qty > 0 ? RegisterTime(fn.UnsignedDocs_FirstDateTime) : nullptr},
              {"unsentNotifications", fn.UnsignedNotifications_Qty},
              {"unsentNotificationsFirstDateTime",
               fn.UnsignedNotifications_Qty > 0 ? RegisterTime(fn.UnsignedNotifications_FirstDateTime) : nullptr},
              {"registrations", fn.RegistrationCount}}}};
}

void PutDocument(TFleetResult &result, const QString &text)
{
    // The same text goes to the plain Text and to Data under "document", so a caller that reads
    // only the JSON still gets the document.
    result.Text = text;
    result.Data["document"] = Text(text);
}

// Runs a command that makes a document into a file on the register and
// fetches it as text, as the reports page does.
bool FetchInto(TFleetSession &session, const TFleetSession::TCommand &command, const QString &file,
               TFleetResult &result)
{
    QString text;
    // When the command fails, the result is left untouched and false passes up to the task.
    if (!RunDocumentCommand(session.Register(), command, file, text))
        return false;
    PutDocument(result, text);
    return true;
}

} // namespace

TFleetTask Info()
{
    return [](TFleetSession &session, TFleetResult &result) {
        // The common info is read from session.Client() only after Run reports that the exchange
        // succeeded.
        if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
            return false;
        const TCommonInfo &info = session.Client().CommonInfo();
        result.Data = {{"model", Text(info.Model)},
                       {"kktNum", Text(info.KktNum)},
                       {"fnNum", Text(info.FNNum)},
                       {"programVer", Text(info.ProgramVer)},
                       {"programDate", RegisterTime(info.ProgramDate)},
                       {"protocolVer", Text(info.ProtocolVer)},
                       {"ffdKktVer", Text(info.FfdKktVer)},
                       {"ffdFnVer", Text(info.FfdFnVer)},
                       {"ffdTotalVer", Text(info.FfdTotalVer)},
                       {"mac", Text(info.Mac)},
                       {"dateTime", RegisterTime(info.DateTime)}};
        // Example summary: the model, "ПО" with the program version "от" its date, then "ФН" with
        // the drive number.
        result.Summary = info.Model + u", ПО "_s + info.ProgramVer + u" от "_s + TInfoLayout::Date(info.ProgramDate)
                         + u", ФН "_s + info.FNNum;
        result.Text = TInfoLayout::CommonInfo(info).join(u'\n');
        return true;
    };
}

TFleetTask Status(const TFleetContext &context)
{
    return [context](TFleetSession &session, TFleetResult &result) {
        if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
            return false;
        const TStatusInfo &status = session.Client().StatusInfo();
        // The result is tagged with the serial number the register itself reported in this status.
        result.KktNum = status.KktNum;
        result.Data = StatusJson(status);
        const TFNInfo &fn = status.FNInfo;
        // The oldest unsent date is added in brackets only when something is unsent, as in "…; не
        // передано в ОФД: 4 (с <date>)". With nothing unsent the summary ends at ": 0".
        result.Summary = ShiftSummary(status.ShiftInfo) + u"; ФН до "_s + TInfoLayout::Date(fn.ExpiryDate)
                         + u"; не передано в ОФД: "_s + QString::number(fn.UnsignedDocs_Qty);
        if (fn.UnsignedDocs_Qty > 0)
            result.Summary += u" (с "_s + TInfoLayout::Date(fn.UnsignedDocs_FirstDateTime) + u")"_s;
        result.Text = TInfoLayout::StatusInfo(status).join(u'\n');
        result.Snapshot = SnapshotOf(context, session.Target(), status, u"status"_s);
        // The snapshot keeps the exact JSON of result.Data as text, so this line must come after
        // Data is filled.
        result.Snapshot->Data = QString::fromStdString(result.Data.dump());
        return true;
    };
}

TFleetTask Health(const TFleetContext &context)
{
    return [context](TFleetSession &session, TFleetResult &result) {
        THealthReading reading;
        // ReadHealth receives the context's clock function itself, not a single time taken
        // beforehand.
        if (!session.Run([&](TQZFRZorv740Protocol &client) { return ReadHealth(client, context.Now, reading); }))
            return false;
        // The findings are judged against the context's thresholds at one moment read from the
        // clock, and WorstState picks the overall state from them.
        const QList<THealthFinding> findings = HealthFindings(reading, context.Limits, context.Now());
        const THealthState worst = WorstState(findings);
        result.KktNum = reading.Status.KktNum;
        TFleetJson rows = TFleetJson::array();
        QStringList lines;
        QStringList notes;
        for (const THealthFinding &finding : findings) {
            rows.push_back({{"check", Text(finding.Check)},
                            {"state", Text(HealthStateText(finding.State))},
                            {"value", Text(finding.Value)},
                            {"advice", Text(finding.Advice)}});
            // Each finding gives one line "check: state — value", plus an indented second line
            // when it carries advice.
            lines.append(finding.Check + u": "_s + HealthStateText(finding.State) + u" — "_s + finding.Value);
            if (!finding.Advice.isEmpty())
                lines.append(u"    "_s + finding.Advice);
            // Only warnings and errors are named in the summary; findings in other states appear
            // only in the rows and the text.
            if (finding.State == hsWarning || finding.State == hsError)
                notes.append(finding.Check);
        }
        result.Data = {{"worst", Text(HealthStateText(worst))},
                       {"findings", rows},
                       {"measures", FleetState::MeasuresJson(reading, context.Now())}};
        // Example: a worst state of warning with two flagged checks gives the warning text, ": "
        // and both check names joined by ", ". With nothing flagged, the summary is the state text
        // alone.
        result.Summary = HealthStateText(worst) + (notes.isEmpty() ? QString() : u": "_s + notes.join(u", "_s));
        result.Text = lines.join(u'\n');
        result.Findings = findings;
        // The result holds a shared, read-only copy of the reading.
        result.Reading = std::make_shared<const THealthReading>(reading);
        result.Snapshot = SnapshotOf(context, session.Target(), reading.Status, u"health"_s);
        // SnapshotOf does not set Worst or Data, so both are written onto the snapshot here.
        result.Snapshot->Worst = HealthStateText(worst);
        result.Snapshot->Data = QString::fromStdString(result.Data.dump());
        return true;
    };
}

TFleetTask ShowTime(const TFleetContext &context)
{
    return [context](TFleetSession &session, TFleetResult &result) {
        TDateTime value;
        if (!session.Run([&](TQZFRZorv740Protocol &client) { return client.GetDateTime(value, TSessionEnd::Keep); }))
            return false;
        const QDateTime computer = context.Now();
        // secsTo counts from the computer's time to the register's, so a positive difference means
        // the register is ahead. Computer 12:00:00 and register 12:00:05 give 5, "впереди на 5 с";
        // register 11:59:57 gives -3, "отстаёт на 3 с". A difference of zero reads as ahead by 0.
        const qint64 difference = computer.secsTo(value.ToQDateTime());
        result.Data = {{"register", RegisterTime(value)},
                       {"computer", Text(computer.toString(Qt::ISODate))},
                       {"differenceSeconds", difference}};
        result.Summary = TInfoLayout::DateTimeSeconds(value) + u" (ККТ "_s
                         + (difference >= 0 ? u"впереди на "_s : u"отстаёт на "_s) + QString::number(qAbs(difference))
                         + u" с)"_s;
        return true;
    };
}

TFleetTask SetTimeNow(const TFleetContext &context)
{
    return [context](TFleetSession &session, TFleetResult &result) {
        const TClockSetting setting = SetRegisterClock(session.Register(), context.Now, context.Now, TSessionEnd::Keep);
        // When the clock was not set, the task fails with nothing filled. Otherwise it reports the
        // time actually sent, which setting.Sent holds.
        if (!setting.Done)
            return false;
        const QDateTime &sent = setting.Sent;
        // The sent time is turned into a register time only so it is formatted the same way
        // ShowTime formats it.
        const TDateTime value = TDateTime::FromQDateTime(sent);
        result.Data = {{"set", Text(sent.toString(Qt::ISODate))}};
        result.Summary = u"Дата/время установлены: "_s + TInfoLayout::DateTimeSeconds(value);
        return true;
    };
}

TFleetTask ShiftStatus()
{
    return [](TFleetSession &session, TFleetResult &result) {
        if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
            return false;
        // Only the shift part of the status exchange is used.
        const TShiftInfo &shift = session.Client().StatusInfo().ShiftInfo;
        result.Data = ShiftJson(shift);
        result.Summary = ShiftSummary(shift);
        result.Text = TInfoLayout::ShiftInfo(shift).join(u'\n');
        return true;
    };
}

TFleetTask ChangeShift(const TFleetContext &context, bool open, bool print)
{
    return [context, open, print](TFleetSession &session, TFleetResult &result) {
        // The cashier always comes from the context. print chooses between a printed document and
        // one returned as text.
        const TShiftOperations::TShiftResult change = TShiftOperations::ChangeShift(
            session.Register(), {.Open = open, .Cashier = context.Cashier, .Print = print});
        if (!change.Done)
            return false;
        // When print is true there is no document text, so only the shift number and the summary
        // are filled.
        if (!print)
            PutDocument(result, change.Document);
        result.Data["shift"] = change.ShiftNum;
        result.Summary
            = (open ? u"Смена открыта, номер "_s : u"Смена закрыта, номер "_s) + QString::number(change.ShiftNum);
        return true;
    };
}

TFleetTask XReport(int reportCode)
{
    return [reportCode](TFleetSession &session, TFleetResult &result) {
        // The same file name goes to the command and to the fetch, so the text read back is the
        // document this command made.
        const QString file = TDocFiles::XReport;
        if (!FetchInto(
                session,
                [&](TQZFRZorv740Protocol &client) {
                    return client.PrintReport(reportCode, false, file, TSessionEnd::Keep);
                },
                file, result))
            return false;
        result.Summary = u"Ведомость показаний получена"_s;
        return true;
    };
}

TFleetTask SettlementsReport(const TFleetContext &context)
{
    return [context](TFleetSession &session, TFleetResult &result) {
        const QString file = TDocFiles::Settlements;
        // The cashier check runs first. Because of ||, a failed check returns false before any
        // report is requested.
        if (!CheckCashier(session.Register(), context.Cashier)
            || !FetchInto(
                session,
                [&](TQZFRZorv740Protocol &client) {
                    return client.ReportStatusOfSettlements(context.Cashier, false, file, TSessionEnd::Keep);
                },
                file, result))
            return false;
        result.Summary = u"Отчет о текущем состоянии расчетов получен"_s;
        return true;
    };
}

TFleetTask Document(int number)
{
    return [number](TFleetSession &session, TFleetResult &result) {
        // The file name depends on the number, so each fetched document is written under its own
        // name.
        const QString file = TDocFiles::FiscalDocument(number);
        if (!FetchInto(
                session,
                [&](TQZFRZorv740Protocol &client) {
                    return client.GetDocFromFN(number, false, file, TSessionEnd::Keep);
                },
                file, result))
            return false;
        // Example: number 57 gives "Документ №57 получен".
        result.Summary = u"Документ №"_s + QString::number(number) + u" получен"_s;
        return true;
    };
}

} // namespace TFleetCommands
