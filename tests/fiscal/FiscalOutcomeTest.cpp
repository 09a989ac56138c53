#include "fiscal/FiscalOutcome.h"

#include "support/OutcomeCases.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TShiftInfo Shift(bool open, int num, qint64 bring = 0, qint64 withdraw = 0)
{
    TShiftInfo shift;
    shift.IsOpen = open;
    shift.Num = num;
    shift.Bring = TCurrency::FromHundredths(bring);
    shift.Withdraw = TCurrency::FromHundredths(withdraw);
    return shift;
}

// What the register shows afterwards only counts when it can follow from
// the one command; anything else leaves the outcome unknown.
TEST(FiscalOutcomeTest, ShiftAndCashAreJudgedAgainstTheStateBefore)
{
    const TCurrency sum = TCurrency::FromHundredths(25000);
    const TOutcomeCase cases[] = {
        {"opened", TFiscalOutcome::Shift(true, Shift(false, 42), Shift(true, 43)), okDone, u"Смена № 43 открыта"_s},
        {"not opened", TFiscalOutcome::Shift(true, Shift(false, 42), Shift(false, 42)), okNotDone,
         u"Смена не открыта: последняя смена № 42 закрыта"_s},
        {"closed and another opened", TFiscalOutcome::Shift(false, Shift(true, 42), Shift(true, 43)), okUnknown, {}},
        {"brought", TFiscalOutcome::Cash(true, sum, Shift(true, 43, 100), Shift(true, 43, 25100)), okDone,
         u"Внесение выполнено: 250.00"_s},
        {"not withdrawn", TFiscalOutcome::Cash(false, sum, Shift(true, 43, 0, 500), Shift(true, 43, 0, 500)),
         okNotDone, u"Снятие не выполнено"_s},
        {"another sum booked", TFiscalOutcome::Cash(true, sum, Shift(true, 43), Shift(true, 43, 100)), okUnknown, {}},
        {"the shift changed", TFiscalOutcome::Cash(true, sum, Shift(true, 43), Shift(true, 44, 25000)), okUnknown, {}},
    };
    ExpectOutcomes(cases);
}

TEST(FiscalOutcomeTest, ARegistrationCountsOnlyWhenItIsTheOneSent)
{
    TKKTRegistrationInfo sent;
    sent.OwnerInn = u"7701234560"_s;
    sent.KktRegNum = u"0001234567054321"_s;
    sent.KktNum = u"07400012345678"_s;
    TFNInfo after;
    after.RegistrationCount = 2;
    EXPECT_EQ(TFiscalOutcome::Registration(false, 1, after, sent, sent).Line,
              u"Перерегистрация выполнена: в ФН регистрация № 2, РН ККТ 0001234567054321"_s);
    TKKTRegistrationInfo other = sent;
    other.ReasonCode = 8;
    EXPECT_EQ(TFiscalOutcome::Registration(false, 1, after, other, sent).Kind, okUnknown)
        << "a registration that someone else made";
    after.RegistrationCount = 1;
    EXPECT_EQ(TFiscalOutcome::Registration(false, 1, after, other, sent).Line,
              u"Перерегистрация не выполнена: в ФН по-прежнему регистраций: 1"_s);
}

} // namespace
