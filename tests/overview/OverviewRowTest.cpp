/*
 * Tests, with no registers or widgets involved, how one fleet result becomes an overview row and
 * how refresh progress becomes the status line. HealthResult builds a successful result for
 * register 3 from a list of findings, with the expiry date and unsent count put into both its
 * reading and its snapshot. OverviewRowOf maps findings to verdict columns, compares the figures
 * with an optional earlier snapshot, and takes the read time from Now.
 */
#include "overview/OverviewRow.h"

#include "support/QStringPrinter.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// A fixed UTC moment keeps day counts and the "09:00:00" read time stable. An expiry of 25
// December is 10 days after 15 December.
const QDateTime Now(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);

TKktEntry Entry(const QString &name, const QString &ip, int port)
{
    return {name, ip, port, u"Talvoni"_s, u"admin"_s, u"30"_s};
}

TFleetResult HealthResult(const QList<THealthFinding> &findings, const QDate &fnExpiry, int unsentDocs)
{
    auto reading = std::make_shared<THealthReading>();
    reading->Status.FNInfo.ExpiryDate = TDateTime::FromDate(fnExpiry);
    reading->Status.FNInfo.UnsignedDocs_Qty = unsentDocs;
    return {.Target = {.Number = 3, .Entry = Entry(u"Касса 3"_s, u"127.0.0.3"_s, 49152)},
            .KktNum = u"0001234567"_s,
            .Ok = true,
            .Findings = findings,
            .Reading = reading,
            .Snapshot = TFleetSnapshot{.KktNum = u"0001234567"_s, .TakenAt = Now, .FnExpiry = fnExpiry,
                                       .UnsentDocs = unsentDocs}};
}

TEST(OverviewRowTest, EachVerdictColumnShowsItsCheckAndTheWorstStateTheRow)
{
    const TFleetResult result = HealthResult(
        {{.Check = u"Срок действия ФН"_s, .State = hsWarning, .Value = u"до 25.12.2026, осталось 10 дн."_s},
         {.Check = u"Кассовая смена"_s, .State = hsNormal, .Value = u"закрыта"_s},
         {.Check = u"Версия ПО ККТ"_s, .State = hsInfo, .Value = u"1.2.3"_s}},
        QDate(2026, 12, 25), 0);
    // std::nullopt means there is no earlier reading to compare with.
    const TOverviewRow row = OverviewRowOf(result, std::nullopt, Now);
    EXPECT_EQ(row.Phase, opRead);
    EXPECT_EQ(row.Cell(ocName).Text, u"Касса 3"_s);
    EXPECT_EQ(row.Cell(ocAddress).Text, u"127.0.0.3:49152"_s);
    EXPECT_EQ(row.Cell(ocKktNum).Text, u"0001234567"_s);
    // The state column takes the worst finding, here a warning, and hsInfo does not count as
    // worse.
    EXPECT_EQ(row.Cell(ocState).State, hsWarning);
    // A few words in the cell, the whole verdict in its tool tip.
    EXPECT_EQ(row.Cell(ocFnExpiry).Text, u"10 дн."_s);
    EXPECT_EQ(row.Cell(ocFnExpiry).State, hsWarning);
    EXPECT_EQ(row.Cell(ocFnExpiry).ToolTip, u"до 25.12.2026, осталось 10 дн."_s);
    EXPECT_EQ(row.Cell(ocShift).Text, u"закрыта"_s);
    // A check the register gave nothing for is no healthy blank.
    EXPECT_EQ(row.Cell(ocClock).State, hsNoData);
    EXPECT_EQ(row.Cell(ocReadAt).Text, u"09:00:00"_s);
}

TEST(OverviewRowTest, ThePreviousReadingStandsBesideWhatChanged)
{
    const TFleetResult result = HealthResult(
        {{.Check = u"Срок действия ФН"_s, .State = hsWarning, .Value = u"осталось 10 дн."_s},
         {.Check = u"Неотправленные документы ОФД"_s, .State = hsNormal, .Value = u"4"_s}},
        QDate(2026, 12, 25), 4);
    const TFleetSnapshot before{.TakenAt = Now.addDays(-2), .FnExpiry = QDate(2026, 12, 25), .UnsentDocs = 1};
    const TOverviewRow row = OverviewRowOf(result, before, Now);
    // The earlier snapshot is two days old, so the same expiry was then 12 days away (25 minus 13
    // December). It is shown in parentheses, as is the old unsent count of 1.
    EXPECT_EQ(row.Cell(ocFnExpiry).Text, u"10 дн. (было 12 дн.)"_s);
    EXPECT_EQ(row.Cell(ocUnsentDocs).Text, u"4 (было 1)"_s);
    // Unchanged figures say nothing more.
    const TOverviewRow same = OverviewRowOf(result, TFleetSnapshot{.TakenAt = Now, .FnExpiry = QDate(2026, 12, 25),
                                                                   .UnsentDocs = 4},
                                            Now);
    EXPECT_EQ(same.Cell(ocFnExpiry).Text, u"10 дн."_s);
    EXPECT_EQ(same.Cell(ocUnsentDocs).Text, u"4"_s);
}

TEST(OverviewRowTest, ARegisterThatFailedShowsItsErrorInItsRow)
{
    // A failed result has no findings. Its message fills the shift cell, the state is an error,
    // and the verdict cells stay empty.
    const TFleetResult result{.Target = {.Number = 2, .Entry = Entry(u"Касса 2"_s, u"127.0.0.2"_s, 1)},
                              .ErrorCode = -1,
                              .ErrorMessage = u"Нет связи с ККТ: Соединение отклонено"_s};
    const TOverviewRow row = OverviewRowOf(result, std::nullopt, Now);
    EXPECT_EQ(row.Phase, opFailed);
    EXPECT_EQ(row.Cell(ocState).State, hsError);
    EXPECT_EQ(row.Cell(ocShift).Text, u"Нет связи с ККТ: Соединение отклонено"_s);
    EXPECT_TRUE(row.Cell(ocFnExpiry).Text.isEmpty());
}

TEST(OverviewRowTest, TheProgressLineSaysHowFarTheRefreshHasCome)
{
    const struct
    {
        TOverviewProgress Progress;
        QString Text;
    } cases[] = {
        {{.Total = 0}, u"Список касс пуст: добавьте кассы в «Настройка»."_s},
        {{.Total = 8, .Done = 3, .Failed = 1, .Running = true}, u"Опрошено 3 из 8, без ответа: 1"_s},
        {{.Total = 8, .Done = 8}, u"Касс в списке: 8"_s},
        {{.Total = 8, .Done = 2, .Running = true, .Stopped = true}, u"Опрошено 2 из 8. Опрос прерывается…"_s},
        {{.Total = 8, .Done = 8, .Failed = 6, .Stopped = true, .HistoryError = u"нет места"_s},
         u"Касс в списке: 8, без ответа: 6. Опрос прерван.\nИстория не записана: нет места"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OverviewProgressText(c.Progress), c.Text);
}

} // namespace
