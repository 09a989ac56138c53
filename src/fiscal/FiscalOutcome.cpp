#include "fiscal/FiscalOutcome.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString ShiftCheck = u"состояние смены («Состояние текущей смены» на этой странице)"_s;

bool ReadStatus(TQZFRZorv740Protocol &client)
{
    return client.GetStatusInfo(false);
}

} // namespace

TOutcome TFiscalOutcome::Shift(bool open, const TShiftInfo &before, const TShiftInfo &after)
{
    const QString num = QString::number(after.Num);
    if (open) {
        if (after.IsOpen && after.Num != before.Num)
            return {okDone, u"Смена № "_s + num + u" открыта"_s};
        if (!after.IsOpen && after.Num == before.Num)
            return {okNotDone, u"Смена не открыта: последняя смена № "_s + num + u" закрыта"_s};
    } else {
        if (!after.IsOpen && after.Num == before.Num)
            return {okDone, u"Смена № "_s + num + u" закрыта"_s};
        if (after.IsOpen && after.Num == before.Num)
            return {okNotDone, u"Смена № "_s + num + u" не закрыта: она остаётся открытой"_s};
    }
    return {okUnknown, {}};
}

TOutcome TFiscalOutcome::Cash(bool bring, TCurrency sum, const TShiftInfo &before, const TShiftInfo &after)
{
    const TCurrency booked = bring ? after.Bring - before.Bring : after.Withdraw - before.Withdraw;
    const QString action = bring ? u"Внесение"_s : u"Снятие"_s;
    if (after.Num != before.Num)
        return {okUnknown, {}};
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
    if (after.RegistrationCount == countBefore)
        return {okNotDone, operation + u" не выполнена: в ФН по-прежнему регистраций: "_s
                               + QString::number(countBefore)};
    const bool same = current.OwnerInn == sent.OwnerInn && current.KktRegNum == sent.KktRegNum
                      && current.KktNum == sent.KktNum && current.ReasonCode == sent.ReasonCode
                      && current.KktMode == sent.KktMode && current.TaxSystems == sent.TaxSystems;
    if (after.RegistrationCount == countBefore + 1 && same)
        return {okDone, operation + u" выполнена: в ФН регистрация № "_s + QString::number(after.RegistrationCount)
                            + u", РН ККТ "_s + current.KktRegNum};
    return {okUnknown, {}};
}

TOutcomeProbe TFiscalOutcome::ShiftProbe(bool open, const TShiftInfo &before)
{
    return {.Read = ReadStatus,
            .Judge = [open, before](const TQZFRZorv740Protocol &client) {
                return Shift(open, before, client.StatusInfo().ShiftInfo);
            },
            .CheckFirst = ShiftCheck};
}

TOutcomeProbe TFiscalOutcome::CashProbe(bool bring, TCurrency sum, const TShiftInfo &before)
{
    return {.Read = ReadStatus,
            .Judge = [bring, sum, before](const TQZFRZorv740Protocol &client) {
                return Cash(bring, sum, before, client.StatusInfo().ShiftInfo);
            },
            .CheckFirst = u"внесённые и снятые суммы смены («Состояние текущей смены» на этой странице)"_s};
}

TOutcomeProbe TFiscalOutcome::RegistrationProbe(bool registration, int countBefore, const TKKTRegistrationInfo &sent)
{
    return {.Read = [countBefore](TQZFRZorv740Protocol &client) {
                // The current registration only matters when one was added.
                return client.GetStatusInfo(false)
                       && (client.StatusInfo().FNInfo.RegistrationCount == countBefore
                           || client.GetRegistrationInfo(0, false));
            },
            .Judge = [registration, countBefore, sent](const TQZFRZorv740Protocol &client) {
                return Registration(registration, countBefore, client.StatusInfo().FNInfo,
                                    client.RegistrationInfo(), sent);
            },
            .CheckFirst = u"регистрацию в ФН («Прочитать из ККТ» на этой странице)"_s};
}
