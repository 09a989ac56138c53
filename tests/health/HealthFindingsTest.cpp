/*
 * Tests HealthFindings, which turns a reading into ordered rows, and WorstState, which reduces
 * them. A reading holds the status, common info, both clocks, the server links and the set of
 * members absent from the answer. Limits and a current time come with it. Each row gives a check
 * name, a state, a value text and advice. Every case starts from a healthy reading, changes one
 * thing and finds its row by check name. The threshold tables pin each boundary on both sides
 * along with the value text.
 */
#include "health/HealthFindings.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// A local time with no zone; all dates and ages below are counted from it.
const QDateTime Now(QDate(2026, 3, 10), QTime(12, 0, 0));

TDateTime At(const QDateTime &value)
{
    return TDateTime::FromQDateTime(value);
}

THealthLink Reached(const QString &url, int port)
{
    return {.Url = url, .Port = port, .Checked = true, .Reached = true};
}

// A register with nothing to complain about.
THealthReading Healthy()
{
    // The FN expires 400 days out, the clocks agree, and both links are checked and reached, so
    // every row is normal or information.
    THealthReading reading;
    TStatusInfo &status = reading.Status;
    status.PaperPresence = true;
    status.LidIsClosed = true;
    status.FNInfo.Status = fsFiscalMode;
    status.FNInfo.ExpiryDate = TDateTime::FromDate(Now.date().addDays(400));
    status.FNInfo.RegistrationCount = 2;
    reading.Common.ProgramVer = u"4.2.118"_s;
    reading.Common.ProgramDate = TDateTime::FromDate(QDate(2025, 10, 14));
    reading.Common.FfdTotalVer = u"1.2"_s;
    reading.KktClock = At(Now);
    reading.ComputerClock = Now;
    reading.ServersRead = true;
    reading.Ofd = Reached(u"ofd.zorv-test.ru"_s, 7777);
    reading.Oism = Reached(u"oism.zorv-test.ru"_s, 21301);
    return reading;
}

// Finds the first row with that check name. A missing row records a failure and returns a default
// row, so the loop goes on.
THealthFinding Row(const QList<THealthFinding> &findings, const QString &check)
{
    for (const THealthFinding &finding : findings)
        if (finding.Check == check)
            return finding;
    ADD_FAILURE() << "no row " << check.toStdString();
    return {};
}

struct TCase
{
    const char *Name;
    std::function<void(THealthReading &)> Change;
    QString Check;
    THealthState State;
    QString ValuePart = {}; // a piece of the value; empty: not looked at
    // Default limits unless the case sets its own.
    THealthLimits Limits = {};
};

void ExpiresIn(THealthReading &reading, int days)
{
    reading.Status.FNInfo.ExpiryDate = TDateTime::FromDate(Now.date().addDays(days));
}

// 4 documents, the first numbered 117 and dated secs before Now. A negative secs dates it in the
// future.
void UnsentSince(THealthReading &reading, qint64 secs)
{
    TFNInfo &fn = reading.Status.FNInfo;
    fn.UnsignedDocs_Qty = 4;
    fn.UnsignedDocs_FirstNum = 117;
    fn.UnsignedDocs_FirstDateTime = At(Now.addSecs(-secs));
}

// Shift 12 opened secs before Now; a negative secs opens it in the future.
void ShiftOpenFor(THealthReading &reading, qint64 secs)
{
    TShiftInfo &shift = reading.Status.ShiftInfo;
    shift.IsOpen = true;
    shift.Num = 12;
    shift.LastOpen = At(Now.addSecs(-secs));
}

void ClockOff(THealthReading &reading, qint64 secs)
{
    // A positive offset puts the register's clock ahead, which the value calls "спешат".
    reading.KktClock = At(Now.addSecs(secs));
}

void Missing(THealthReading &reading, const QString &member)
{
    // The name is the member's path in the answer; a name in this set makes its check give no
    // data.
    reading.Missing.insert(member);
}

constexpr qint64 Day = 86400;
constexpr qint64 Hour = 3600;

const QString Expiry = u"Срок действия ФН"_s;
const QString Docs = u"Неотправленные документы ОФД"_s;
const QString Notes = u"Неотправленные уведомления ОИСМ"_s;
const QString Shift = u"Кассовая смена"_s;
const QString Clock = u"Часы ККТ"_s;

const QList<TCase> &Cases()
{
    // Built once and reused. Expiry warns at 30 days and errs at 3, both inclusive; 30 days shows
    // "до 09.04.2026". A 60-day own limit makes 45 days warn. Unsent documents warn from 3 days
    // and err from 25. The value shows days left to the 30-day block (2 days leaves 28, 25 leaves
    // 5); past 30 it says the sending period ran out. A shift warns only beyond 20 h and errs
    // beyond 24 h. The clock warns beyond 60 s off and errs beyond 300 s.
    static const QList<TCase> cases = {
        // Fiscal drive's expiry: внимание at ≤ 30 days left, ошибка at ≤ 3.
        {"expiry 31 days", [](auto &r) { ExpiresIn(r, 31); }, Expiry, hsNormal, u"осталось 31 дн."_s},
        {"expiry 30 days", [](auto &r) { ExpiresIn(r, 30); }, Expiry, hsWarning, u"до 09.04.2026, осталось 30 дн."_s},
        {"expiry 29 days", [](auto &r) { ExpiresIn(r, 29); }, Expiry, hsWarning},
        {"expiry 4 days", [](auto &r) { ExpiresIn(r, 4); }, Expiry, hsWarning},
        {"expiry 3 days", [](auto &r) { ExpiresIn(r, 3); }, Expiry, hsError, u"осталось 3 дн."_s},
        {"expiry 2 days", [](auto &r) { ExpiresIn(r, 2); }, Expiry, hsError},
        {"expiry today", [](auto &r) { ExpiresIn(r, 0); }, Expiry, hsError, u"осталось 0 дн."_s},
        {"expired", [](auto &r) { ExpiresIn(r, -1); }, Expiry, hsError, u"истёк 09.03.2026"_s},
        {"expiry zero date", [](auto &r) { r.Status.FNInfo.ExpiryDate = TDateTime(); }, Expiry, hsNoData},
        {"expiry not given", [](auto &r) { Missing(r, u"fnInfo.expiryDate"_s); }, Expiry, hsNoData},
        {"expiry, own limit", [](auto &r) { ExpiresIn(r, 45); }, Expiry, hsWarning, {}, {.FnExpiryWarnDays = 60}},

        // Unsent documents: внимание from 3 days, ошибка from 25; 30 blocks.
        {"nothing unsent", [](auto &) {}, Docs, hsNormal, u"нет"_s},
        {"unsent 2 days 23 h", [](auto &r) { UnsentSince(r, 3 * Day - 60); }, Docs, hsNormal,
         u"2 дн. — до блокировки 28 дн."_s},
        {"unsent 3 days", [](auto &r) { UnsentSince(r, 3 * Day); }, Docs, hsWarning,
         u"4 шт., первый № 117 от 07.03.2026 12:00, 3 дн."_s},
        {"unsent 4 days", [](auto &r) { UnsentSince(r, 4 * Day); }, Docs, hsWarning},
        {"unsent 24 days", [](auto &r) { UnsentSince(r, 24 * Day); }, Docs, hsWarning},
        {"unsent 25 days", [](auto &r) { UnsentSince(r, 25 * Day); }, Docs, hsError, u"25 дн. — до блокировки 5 дн."_s},
        {"unsent 26 days", [](auto &r) { UnsentSince(r, 26 * Day); }, Docs, hsError},
        {"unsent 31 days", [](auto &r) { UnsentSince(r, 31 * Day); }, Docs, hsError, u"срок отправки истёк"_s},
        {"unsent, zero first date",
         [](auto &r) {
             // The count and first number still show when the first date is zero, but the age is
             // unknown.
             UnsentSince(r, Day);
             r.Status.FNInfo.UnsignedDocs_FirstDateTime = TDateTime();
         },
         Docs, hsNoData, u"4 шт., первый № 117, дата первого: нет данных"_s},
        {"unsent queue not given", [](auto &r) { Missing(r, u"fnInfo.unsignedDocs.qty"_s); }, Docs, hsNoData},
        {"notifications 25 days",
         [](auto &r) {
             r.Status.FNInfo.UnsignedNotifications_Qty = 2;
             r.Status.FNInfo.UnsignedNotifications_FirstNum = 5;
             r.Status.FNInfo.UnsignedNotifications_FirstDateTime = At(Now.addSecs(-25 * Day));
         },
         Notes, hsError, u"2 шт., первый № 5"_s},
        {"notifications not given", [](auto &r) { Missing(r, u"fnInfo.unsignedNotifications.qty"_s); }, Notes,
         hsNoData},

        // Shift: open longer than 20 h внимание, longer than 24 h ошибка.
        {"shift closed", [](auto &) {}, Shift, hsNormal, u"закрыта"_s},
        {"shift 19:59", [](auto &r) { ShiftOpenFor(r, 20 * Hour - 60); }, Shift, hsNormal,
         u"№ 12 открыта 19 ч 59 мин"_s},
        {"shift 20:00", [](auto &r) { ShiftOpenFor(r, 20 * Hour); }, Shift, hsNormal},
        {"shift 20:01", [](auto &r) { ShiftOpenFor(r, 20 * Hour + 60); }, Shift, hsWarning},
        {"shift 24:00", [](auto &r) { ShiftOpenFor(r, 24 * Hour); }, Shift, hsWarning},
        {"shift 24:01", [](auto &r) { ShiftOpenFor(r, 24 * Hour + 60); }, Shift, hsError, u"1 дн. 0 ч"_s},
        {"shift the register calls expired",
         [](auto &r) { ShiftOpenFor(r, Hour); r.Status.ShiftInfo.Is24Expired = true; }, Shift, hsError},
        {"shift open, zero open time",
         [](auto &r) {
             // An open shift with a zero open time cannot be aged.
             ShiftOpenFor(r, Hour);
             r.Status.ShiftInfo.LastOpen = TDateTime();
         },
         Shift, hsNoData, u"время открытия: нет данных"_s},
        {"shift state not given", [](auto &r) { Missing(r, u"shiftInfo.isOpen"_s); }, Shift, hsNoData},

        // A stamp after the register's clock (or this computer's) tells no age.
        {"shift opened in 2100",
         [](auto &r) { ShiftOpenFor(r, -Now.secsTo(QDateTime(QDate(2100, 1, 1), QTime(0, 0)))); }, Shift,
         hsWarning, u"№ 12 открыта 01.01.2100 00:00 — дата в будущем: проверьте часы ККТ"_s},
        {"shift opened after the register's clock",
         [](auto &r) { ShiftOpenFor(r, Hour); ClockOff(r, -2 * Hour); }, Shift, hsWarning, u"дата в будущем"_s},
        {"shift a minute ahead of the clocks", [](auto &r) { ShiftOpenFor(r, -60); }, Shift, hsNormal},
        {"shift in the future the register calls expired",
         [](auto &r) { ShiftOpenFor(r, -Day); r.Status.ShiftInfo.Is24Expired = true; }, Shift, hsError,
         u"больше 24 ч"_s},
        {"unsent dated 2100",
         [](auto &r) { UnsentSince(r, -Now.secsTo(QDateTime(QDate(2100, 1, 1), QTime(0, 0)))); }, Docs, hsWarning,
         u"4 шт., первый № 117 от 01.01.2100 00:00 — дата в будущем: проверьте часы ККТ"_s},
        {"notifications after the register's clock",
         [](auto &r) {
             // The register's clock runs two hours behind, so a notification dated an hour ago
             // lies after it. That gives a warning with no age, as the shift cases above do. A
             // minute ahead of the clocks stays normal, and a shift the register itself calls
             // expired errs.
             r.Status.FNInfo.UnsignedNotifications_Qty = 1;
             r.Status.FNInfo.UnsignedNotifications_FirstDateTime = At(Now.addSecs(-Hour));
             ClockOff(r, -2 * Hour);
         },
         Notes, hsWarning, u"дата в будущем"_s},

        // Clock: more than 1 min off внимание, more than 5 min ошибка.
        {"clock 60 s fast", [](auto &r) { ClockOff(r, 60); }, Clock, hsNormal, u"спешат на 1 мин 00 с"_s},
        {"clock 61 s fast", [](auto &r) { ClockOff(r, 61); }, Clock, hsWarning},
        {"clock 300 s slow", [](auto &r) { ClockOff(r, -300); }, Clock, hsWarning},
        {"clock 301 s slow", [](auto &r) { ClockOff(r, -301); }, Clock, hsError, u"отстают на 5 мин 01 с"_s},
        {"clock not read", [](auto &r) { r.KktClock.reset(); }, Clock, hsNoData},

        // The rest: one verdict each way and the missing member.
        {"fn post-fiscal", [](auto &r) { r.Status.FNInfo.Status = fsPostFiscalMode; }, u"Состояние ФН"_s, hsError},
        {"fn unknown state code", [](auto &r) { r.Status.FNInfo.Status = fsUnknown; }, u"Состояние ФН"_s, hsNoData},
        {"fn flags", [](auto &r) { r.Status.FNInfo.Flags = 10; }, u"Предупреждения ФН"_s, hsWarning,
         u"флаги 10 (0x0a)"_s},
        {"fn flags not given", [](auto &r) { Missing(r, u"fnInfo.flags"_s); }, u"Предупреждения ФН"_s, hsNoData},
        {"open receipt", [](auto &r) { r.Status.CheckInfo.Status = 1; r.Status.CheckInfo.Num = 7; }, u"Открытый чек"_s,
         hsWarning, u"чек № 7 открыт"_s},
        {"receipt state not given", [](auto &r) { Missing(r, u"checkInfo.status"_s); }, u"Открытый чек"_s, hsNoData},
        {"no paper", [](auto &r) { r.Status.PaperPresence = false; }, u"Бумага"_s, hsError, u"нет"_s},
        // A status without the member reads as paper present: not a verdict.
        {"paper not given", [](auto &r) { Missing(r, u"paperPresence"_s); }, u"Бумага"_s, hsNoData},
        {"lid open", [](auto &r) { r.Status.LidIsClosed = false; }, u"Крышка лотка бумаги"_s, hsError, u"открыта"_s},
        {"ofd reached", [](auto &) {}, u"Связь с ОФД"_s, hsNormal, u"ofd.zorv-test.ru:7777 доступен"_s},
        {"ofd refused by the register",
         [](auto &r) { r.Ofd.Reached = false; r.Ofd.ErrorCode = 120; r.Ofd.ErrorMessage = u"Нет связи с сервером"_s; },
         u"Связь с ОФД"_s, hsError, u"(120) Нет связи с сервером"_s},
        {"oism check unanswered", [](auto &r) { r.Oism.Reached = false; r.Oism.ErrorCode = -1; }, u"Связь с ОИСМ"_s,
         hsNoData, u"ККТ не ответила"_s},
        {"oism not configured", [](auto &r) { r.Oism = {.Url = u""_s, .Port = 0}; }, u"Связь с ОИСМ"_s, hsWarning},
        {"servers not read", [](auto &r) { r.ServersRead = false; r.Ofd = {}; }, u"Связь с ОФД"_s, hsNoData},
        {"firmware", [](auto &) {}, u"Версия ПО ККТ"_s, hsInfo, u"4.2.118 от 14.10.2025"_s},
        {"firmware not given", [](auto &r) { Missing(r, u"programVer"_s); }, u"Версия ПО ККТ"_s, hsNoData},
        {"registrations not given", [](auto &r) { Missing(r, u"fnInfo.registration\u0421ount"_s); },
         u"Количество регистраций"_s, hsNoData},
    };
    return cases;
}

TEST(HealthFindingsTest, EachCheckAtItsThresholds)
{
    // Each case runs on its own fresh healthy reading.
    for (const TCase &test : Cases()) {
        SCOPED_TRACE(test.Name);
        THealthReading reading = Healthy();
        test.Change(reading);
        const THealthFinding row = Row(HealthFindings(reading, test.Limits, Now), test.Check);
        // States are compared as text so a failure prints a readable name.
        EXPECT_EQ(HealthStateText(row.State), HealthStateText(test.State)) << row.Value.toStdString();
        EXPECT_TRUE(row.Value.contains(test.ValuePart)) << row.Value.toStdString();
        // Only what is not normal says what to do.
        EXPECT_EQ(row.Advice.isEmpty(), test.State == hsNormal || test.State == hsInfo
                                            || (test.State == hsNoData && !row.Value.contains(u"ККТ не ответила"_s)))
            << row.Advice.toStdString();
    }
}

TEST(HealthFindingsTest, AHealthyRegisterHasEveryRowInOrder)
{
    // Fifteen rows in fixed order. Information rows do not worsen the total, so the worst state is
    // normal.
    const QList<THealthFinding> findings = HealthFindings(Healthy(), {}, Now);
    QStringList checks;
    for (const THealthFinding &finding : findings)
        checks.append(finding.Check);
    EXPECT_EQ(checks, (QStringList{u"Состояние ФН"_s, Expiry, u"Предупреждения ФН"_s, Docs, Notes, Shift,
                                   u"Открытый чек"_s, Clock, u"Бумага"_s, u"Крышка лотка бумаги"_s, u"Связь с ОФД"_s,
                                   u"Связь с ОИСМ"_s, u"Версия ПО ККТ"_s, u"Версия ФФД"_s,
                                   u"Количество регистраций"_s}));
    EXPECT_EQ(WorstState(findings), hsNormal);
}

// A register that answered nothing the checks use gives no verdict at all.
TEST(HealthFindingsTest, AnEmptyAnswerGivesNoVerdict)
{
    THealthReading reading;
    // Every status and common member is marked missing. The default reading adds an unread clock
    // and servers that were not read.
    for (const QString &member : HealthStatusMembers() + HealthCommonMembers())
        reading.Missing.insert(member);
    for (const THealthFinding &finding : HealthFindings(reading, {}, Now)) {
        SCOPED_TRACE(finding.Check.toStdString());
        EXPECT_EQ(finding.State, hsNoData) << finding.Value.toStdString();
    }
}

TEST(HealthFindingsTest, WorstStateRanksErrorsOverWarningsOverMissingData)
{
    // A row with only a check name and a state, since WorstState reads nothing else.
    const auto row = [](THealthState state) { return THealthFinding{.Check = u"x"_s, .State = state}; };
    // The ranking is error over warning over no data over normal over information.
    EXPECT_EQ(WorstState({row(hsInfo), row(hsNormal)}), hsNormal);
    EXPECT_EQ(WorstState({row(hsNoData), row(hsNormal)}), hsNoData);
    EXPECT_EQ(WorstState({row(hsNoData), row(hsWarning), row(hsNoData)}), hsWarning);
    EXPECT_EQ(WorstState({row(hsWarning), row(hsError), row(hsWarning)}), hsError);
}

} // namespace
