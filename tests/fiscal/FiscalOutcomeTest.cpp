/*
 * Tests how TFiscalOutcome judges whether a shift, cash or registration command took effect, given
 * the register's state before and after it. A judgement has a kind (done, not done or unknown)
 * and, for the first two, a line for the user. The direct functions take parsed states. The probe
 * functions are built from the status read before the command and are then fed raw answers through
 * ProbeReading. Such a reading gives unknown, with a reason, when it comes from another register,
 * lacks a needed member, or moved in a way one command cannot explain.
 */
#include "fiscal/FiscalOutcome.h"

#include "support/OutcomeCases.h"
#include "support/OutcomeReadings.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TShiftInfo Shift(bool open, int num, qint64 bring = 0, qint64 withdraw = 0)
{
    TShiftInfo shift;
    shift.IsOpen = open;
    shift.Num = num;
    // Bring and withdraw are given in hundredths, so 25000 is shown as 250.00.
    shift.Bring = TCurrency::FromHundredths(bring);
    shift.Withdraw = TCurrency::FromHundredths(withdraw);
    return shift;
}

// What the register shows afterwards only counts when it can follow from
// the one command; anything else leaves the outcome unknown.
TEST(FiscalOutcomeTest, ShiftAndCashAreJudgedAgainstTheStateBefore)
{
    const TCurrency sum = TCurrency::FromHundredths(25000);
    // "brought" goes from bring 100 to 25100, exactly 100 + 25000, so it is done. "another sum
    // booked" moves by only 100, and "the shift changed" books 25000 but under shift 44, so both
    // are unknown. "closed and another opened" closes 42 yet finds 43 open, which one command
    // cannot explain.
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
    // The count went from 1 to 2 and the record matches the one sent, so the line gives
    // registration number 2 and the register number.
    EXPECT_EQ(TFiscalOutcome::Registration(false, 1, after, sent, sent).Line,
              u"Перерегистрация выполнена: в ФН регистрация № 2, РН ККТ 0001234567054321"_s);
    TKKTRegistrationInfo other = sent;
    other.ReasonCode = 8;
    // The record differs from the sent one only by ReasonCode 8, so even one more registration is
    // not credited.
    EXPECT_EQ(TFiscalOutcome::Registration(false, 1, after, other, sent).Kind, okUnknown)
        << "a registration that someone else made";
    after.RegistrationCount = 1;
    // With the count still 1 the outcome is not done, whatever record is passed.
    EXPECT_EQ(TFiscalOutcome::Registration(false, 1, after, other, sent).Line,
              u"Перерегистрация не выполнена: в ФН по-прежнему регистраций: 1"_s);
}

// The status read before the command: SameKkt with its shift.
TStatusInfo Before(bool open, int num, qint64 bring = 0)
{
    TStatusInfo status;
    // Every status before uses SameKkt with one registration in the drive, so readings are judged
    // against that register.
    status.KktNum = SameKkt;
    status.ShiftInfo = Shift(open, num, bring);
    status.FNInfo.RegistrationCount = 1;
    return status;
}

// Sets the shift of a status answer.
std::function<void(TJsonValue &)> ShiftIs(bool open, int num, const char *kkt = nullptr)
{
    // Captures by value so the returned function can run after this call returns. kktNum is
    // overwritten only when one is given.
    return [=](TJsonValue &status) {
        Member(status, "shiftInfo.isOpen") = open;
        Member(status, "shiftInfo.num") = num;
        if (kkt)
            status["kktNum"] = kkt;
    };
}

// Four kinds of reading after a lost answer: another register at the
// address, the same one moved as the command moves it, the same one moved
// otherwise, an answer without a member the judge relies on.
TEST(FiscalOutcomeTest, ShiftProbesBelieveOnlyTheSameRegisterMovedByOneShift)
{
    // The open probe expects closed shift 42 to become open 43. The close probe expects open 43 to
    // become closed 43.
    const TOutcomeProbe open = TFiscalOutcome::ShiftProbe(true, Before(false, 42));
    const TOutcomeProbe close = TFiscalOutcome::ShiftProbe(false, Before(true, 43));
    // Only open 43 counts as done for opening. Number 7 goes back and 44 skips one, so neither
    // fits. A removed isOpen, a null num and a missing kktNum each give Lacks for that member, so
    // null counts as lacking.
    const TReadingCase cases[] = {
        {"open: another register", ProbeReading(open, {StatusAnswer(ShiftIs(true, 43, OtherKkt))}), okUnknown,
         OtherRegister},
        {"open: done", ProbeReading(open, {StatusAnswer(ShiftIs(true, 43))}), okDone, u"Смена № 43 открыта"_s},
        {"open: the number went back", ProbeReading(open, {StatusAnswer(ShiftIs(true, 7))}), okUnknown, NeitherWay},
        {"open: two shifts on", ProbeReading(open, {StatusAnswer(ShiftIs(true, 44))}), okUnknown, NeitherWay},
        {"open: no isOpen",
         ProbeReading(open, {StatusAnswer([](TJsonValue &s) { s["shiftInfo"].erase("isOpen"); })}), okUnknown,
         Lacks("shiftInfo.isOpen")},
        {"open: null number",
         ProbeReading(open, {StatusAnswer([](TJsonValue &s) { Member(s, "shiftInfo.num") = nullptr; })}), okUnknown,
         Lacks("shiftInfo.num")},
        {"open: no factory number", ProbeReading(open, {StatusAnswer([](TJsonValue &s) { s.erase("kktNum"); })}),
         okUnknown, Lacks("kktNum")},
        {"close: another register", ProbeReading(close, {StatusAnswer(ShiftIs(false, 43, OtherKkt))}), okUnknown,
         OtherRegister},
        {"close: done", ProbeReading(close, {StatusAnswer(ShiftIs(false, 43))}), okDone, u"Смена № 43 закрыта"_s},
        {"close: not done", ProbeReading(close, {StatusAnswer(ShiftIs(true, 43))}), okNotDone,
         u"Смена № 43 не закрыта: она остаётся открытой"_s},
        {"close: another shift closed", ProbeReading(close, {StatusAnswer(ShiftIs(false, 7))}), okUnknown, NeitherWay},
        {"close: no isOpen",
         ProbeReading(close, {StatusAnswer([](TJsonValue &s) { s["shiftInfo"].erase("isOpen"); })}), okUnknown,
         Lacks("shiftInfo.isOpen")},
    };
    ExpectReadings(cases);
}

TEST(FiscalOutcomeTest, CashProbeBelievesOnlyTheSumBookedInTheSameShift)
{
    const TOutcomeProbe bring = TFiscalOutcome::CashProbe(true, TCurrency::FromHundredths(25000), Before(true, 43, 100));
    // Builds a status answer for open shift 43, on the same register unless kkt is given, carrying
    // the bring and withdraw totals to judge.
    const auto booked = [](qint64 bring, qint64 withdraw, const char *kkt = nullptr) {
        return StatusAnswer([=](TJsonValue &s) {
            ShiftIs(true, 43, kkt)(s);
            Member(s, "shiftInfo.bring") = bring;
            Member(s, "shiftInfo.withdraw") = withdraw;
        });
    };
    // With bring 100 before, 25100 after is done and an unchanged 100 is not done. The same 25000
    // booked as a withdrawal fits neither way, and a null bring lacks the member.
    const TReadingCase cases[] = {
        {"another register", ProbeReading(bring, {booked(25100, 0, OtherKkt)}), okUnknown, OtherRegister},
        {"done", ProbeReading(bring, {booked(25100, 0)}), okDone, u"Внесение выполнено: 250.00"_s},
        {"not done", ProbeReading(bring, {booked(100, 0)}), okNotDone, u"Внесение не выполнено"_s},
        {"booked as a withdrawal", ProbeReading(bring, {booked(100, 25000)}), okUnknown, NeitherWay},
        {"null bring",
         ProbeReading(bring, {StatusAnswer([](TJsonValue &s) {
                          ShiftIs(true, 43)(s);
                          Member(s, "shiftInfo.bring") = nullptr;
                      })}),
         okUnknown, Lacks("shiftInfo.bring")},
    };
    ExpectReadings(cases);
}

TEST(FiscalOutcomeTest, RegistrationProbeBelievesOnlyOneMoreRegistrationOfTheRecordSent)
{
    TKKTRegistrationInfo sent;
    sent.OwnerInn = u"7701234560"_s;
    sent.KktRegNum = u"0001234567054321"_s;
    sent.KktNum = SameKkt;
    // The probe starts from the registration count of 1 that Before sets.
    const TOutcomeProbe probe = TFiscalOutcome::RegistrationProbe(false, Before(false, 42), sent);
    const auto count = [](int registrations, const char *kkt = nullptr) {
        return StatusAnswer([=](TJsonValue &s) {
            Member(s, "fnInfo.registration\u0421ount") = registrations;
            if (kkt)
                s["kktNum"] = kkt;
        });
    };
    // A registration answer whose owner INN, register number and factory number match the record
    // sent.
    const QByteArray current = R"({"result":0,"registrationInfo":{"owner":{"inn":"7701234560"},
        "kkt":{"regNum":"0001234567054321","kktNum":"07400012345678"}}})";
    // Count 2 with a matching record is done, while 3 is two more and fits neither way. The "no
    // count" case gives only the status answer and still reports Lacks for the count member.
    const TReadingCase cases[] = {
        {"another register", ProbeReading(probe, {count(2, OtherKkt), current}), okUnknown, OtherRegister},
        {"done", ProbeReading(probe, {count(2), current}), okDone,
         u"Перерегистрация выполнена: в ФН регистрация № 2, РН ККТ 0001234567054321"_s},
        {"two more", ProbeReading(probe, {count(3), current}), okUnknown, NeitherWay},
        {"no count",
         ProbeReading(probe, {StatusAnswer([](TJsonValue &s) { s["fnInfo"].erase("registration\u0421ount"); })}),
         okUnknown, Lacks("fnInfo.registration\u0421ount")},
    };
    ExpectReadings(cases);
}

} // namespace
