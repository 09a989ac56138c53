/*
 * Decides whether a shift, cash or registration command whose answer was lost was carried out. It
 * compares the register's state read afterwards with the state read before the command. The three
 * judges return okDone or okNotDone with a message, and okUnknown when the new state fits neither
 * expected outcome. The probes capture the before values and name the status members to read
 * again. Each probe carries a Judge closure over the client's fresh data. For a registration, a
 * Read step also fetches the current registration, but only when the count changed.
 */
#include "fiscal/FiscalOutcome.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ShiftCheck = u"состояние смены («Состояние текущей смены» на этой странице)"_s;
const QString RegistrationCount = u"fnInfo.registration\u0421ount"_s;

// Only these fields decide that the registration sent is the one now stored. The date, cashier and
// OFD fields are not compared.
bool SameRegistration(const TKKTRegistrationInfo &a, const TKKTRegistrationInfo &b)
{
    return a.OwnerInn == b.OwnerInn && a.KktRegNum == b.KktRegNum && a.KktNum == b.KktNum
           && a.ReasonCode == b.ReasonCode && a.KktMode == b.KktMode && a.TaxSystems == b.TaxSystems;
}

} // namespace

TOutcome TFiscalOutcome::Shift(bool open, const TShiftInfo &before, const TShiftInfo &after)
{
    // The messages show the shift number as read after the command.
    const QString num = QString::number(after.Num);
    // Opening makes the next shift, closing closes the one that was open.
    const int opened = before.Num + 1;
    // Opening is judged only when the shift was closed before. For example, before: closed, number
    // 5. After: open, number 6 gives done; closed, number 5 gives not done; anything else is
    // unknown.
    if (open && !before.IsOpen) {
        if (after.IsOpen && after.Num == opened)
            return {okDone, u"Смена № "_s + num + u" открыта"_s};
        if (!after.IsOpen && after.Num == before.Num)
            return {okNotDone, u"Смена не открыта: последняя смена № "_s + num + u" закрыта"_s};
    } else if (!open && before.IsOpen && after.Num == before.Num) {
        if (!after.IsOpen)
            return {okDone, u"Смена № "_s + num + u" закрыта"_s};
        return {okNotDone, u"Смена № "_s + num + u" не закрыта: она остаётся открытой"_s};
    }
    // Every other combination is unknown, including opening a shift that was already open.
    return {okUnknown, {}};
}

TOutcome TFiscalOutcome::Cash(bool bring, TCurrency sum, const TShiftInfo &before, const TShiftInfo &after)
{
    // The amount booked is the change in the total that the command should move.
    const TCurrency booked = bring ? after.Bring - before.Bring : after.Withdraw - before.Withdraw;
    // The other total must stay unchanged, or another cash operation came in between and nothing
    // can be told.
    const bool otherKept = bring ? after.Withdraw == before.Withdraw : after.Bring == before.Bring;
    const QString action = bring ? u"Внесение"_s : u"Снятие"_s;
    // The same shift must be open both before and after.
    if (!before.IsOpen || !after.IsOpen || after.Num != before.Num || !otherKept)
        return {okUnknown, {}};
    // For example, Bring was 100 before and the sum is 50. After 150 it is done, after 100 it is
    // not done, and after 120 it is unknown.
    if (booked == sum)
        return {okDone, action + u" выполнено: "_s + sum.ToText(2)};
    if (booked == TCurrency())
        return {okNotDone, action + u" не выполнено"_s};
    return {okUnknown, {}};
}

TOutcome TFiscalOutcome::Registration(bool registration, int countBefore, const TFNInfo &after,
                                      const TKKTRegistrationInfo &current, const TKKTRegistrationInfo &sent)
{
    const QString operation = registration ? u"Регистрация"_s : u"Перерегистрация"_s;
    // An unchanged count means not done, whatever the current registration holds.
    if (after.RegistrationCount == countBefore)
        return {okNotDone, operation + u" не выполнена: в ФН по-прежнему регистраций: "_s
                               + QString::number(countBefore)};
    // Exactly one more registration whose key fields match the record sent means done. Any other
    // change in the count is unknown.
    if (after.RegistrationCount == countBefore + 1 && SameRegistration(current, sent))
        return {okDone, operation + u" выполнена: в ФН регистрация № "_s + QString::number(after.RegistrationCount)
                            + u", РН ККТ "_s + current.KktRegNum};
    return {okUnknown, {}};
}

TOutcomeProbe TFiscalOutcome::ShiftProbe(bool open, const TStatusInfo &before)
{
    // The shift is copied, so the Judge closure holds the values and not a reference to the
    // caller's status.
    const TShiftInfo shift = before.ShiftInfo;
    // The members listed are the ones Shift compares.
    return {.KktNum = before.KktNum,
            .StatusMembers = {u"shiftInfo.isOpen"_s, u"shiftInfo.num"_s},
            .Judge = [open, shift](const TQZFRZorv740Protocol &client) {
                return Shift(open, shift, client.StatusInfo().ShiftInfo);
            },
            .CheckFirst = ShiftCheck};
}

TOutcomeProbe TFiscalOutcome::CashProbe(bool bring, TCurrency sum, const TStatusInfo &before)
{
    const TShiftInfo shift = before.ShiftInfo;
    // The cash probe also lists both totals, because Cash compares them.
    return {.KktNum = before.KktNum,
            .StatusMembers = {u"shiftInfo.isOpen"_s, u"shiftInfo.num"_s, u"shiftInfo.bring"_s,
                              u"shiftInfo.withdraw"_s},
            .Judge = [bring, sum, shift](const TQZFRZorv740Protocol &client) {
                return Cash(bring, sum, shift, client.StatusInfo().ShiftInfo);
            },
            .CheckFirst = u"внесённые и снятые суммы смены («Состояние текущей смены» на этой странице)"_s};
}

TOutcomeProbe TFiscalOutcome::RegistrationProbe(bool registration, const TStatusInfo &before,
                                                const TKKTRegistrationInfo &sent)
{
    // The count before the command is captured for both the Read and the Judge closures.
    const int countBefore = before.FNInfo.RegistrationCount;
    return {.KktNum = before.KktNum,
            .StatusMembers = {RegistrationCount},
            .Read = [countBefore](TOutcomeReads &reads) {
                // The current registration only matters when one was added.
                return reads.Client().StatusInfo().FNInfo.RegistrationCount == countBefore
                    || reads.Read([](TQZFRZorv740Protocol &c) { return c.GetRegistrationInfo(0, TSessionEnd::Keep); });
            },
            .Judge = [registration, countBefore, sent](const TQZFRZorv740Protocol &client) {
                return Registration(registration, countBefore, client.StatusInfo().FNInfo,
                                    client.RegistrationInfo(), sent);
            },
            .CheckFirst = u"регистрацию в ФН («Прочитать из ККТ» на этой странице)"_s};
}
