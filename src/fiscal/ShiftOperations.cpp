/*
 * Runs shift opening and closing and cash movements on an open register session. Each operation
 * first checks the cashier and reads the status while keeping the session open. It then builds a
 * command lambda that writes into the result and hands it to RunDocumentCommand. Along with it
 * goes a probe built from the status read before, which judges the outcome if the answer is lost.
 * The result carries that status, the shift number and the document text when the report is not
 * printed.
 */
#include "fiscal/ShiftOperations.h"

#include "fiscal/FiscalOutcome.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/CashierCheck.h"
#include "session/DocumentFetch.h"
#include "session/RegisterSession.h"

using namespace Qt::Literals::StringLiterals;

namespace TShiftOperations {

namespace {

// The cashier of the settings is checked again here: the tool has no other
// place to check it.
bool ReadStatus(TRegisterSession &session, const TCashierInfo &cashier, TShiftResult &result)
{
    // The status is read only when CheckCashier passes. TSessionEnd::Keep leaves the session open
    // for the command that follows.
    if (!CheckCashier(session, cashier)
        || !session.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
        return false;
    result.Before = session.Client().StatusInfo();
    result.StatusRead = true;
    return true;
}

} // namespace

TShiftResult ChangeShift(TRegisterSession &session, const TShiftChange &change)
{
    TShiftResult result;
    if (!ReadStatus(session, change.Cashier, result))
        return result;
    const TShiftInfo &shift = result.Before.ShiftInfo;
    // Opening an open shift or closing a closed one is refused before anything is sent; the
    // refusal text stays in the session.
    if (change.Open == shift.IsOpen) {
        result.Refused = true;
        session.Refuse(change.Open ? u"Смена уже открыта"_s : u"На ККТ нет открытой смены"_s);
        return result;
    }
    // An empty file means the register prints the document. Otherwise the document goes to the
    // fixed file and is fetched as text into result.Document.
    const QString file = change.Print ? QString() : change.Open ? TDocFiles::ShiftOpen : TDocFiles::ShiftClose;
    // Captures result by reference, so the client writes the shift number straight into
    // result.ShiftNum.
    const auto command = [&](TQZFRZorv740Protocol &client) {
        return change.Open ? client.OpenShift(change.Cashier, result.ShiftNum, change.Print, file, TSessionEnd::Keep)
                           : client.CloseShift(change.Cashier, result.ShiftNum, change.Print, file, TSessionEnd::Keep);
    };
    result.Done = RunDocumentCommand(session, command, file, result.Document,
                                     TFiscalOutcome::ShiftProbe(change.Open, result.Before));
    return result;
}

// Unlike ChangeShift, no shift state is checked here before the command is sent.
TShiftResult MoveCash(TRegisterSession &session, const TCashMove &move)
{
    TShiftResult result;
    if (!ReadStatus(session, move.Cashier, result))
        return result;
    const QString file = move.Print ? QString() : move.Bring ? TDocFiles::BringMoney : TDocFiles::WithdrawMoney;
    const auto command = [&](TQZFRZorv740Protocol &client) {
        return move.Bring ? client.BringMoney(move.Cashier, move.Sum, move.Print, file, TSessionEnd::Keep)
                          : client.WithdrawMoney(move.Cashier, move.Sum, move.Print, file, TSessionEnd::Keep);
    };
    result.Done = RunDocumentCommand(session, command, file, result.Document,
                                     TFiscalOutcome::CashProbe(move.Bring, move.Sum, result.Before));
    return result;
}

} // namespace TShiftOperations
