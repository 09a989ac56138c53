// What the monitoring exports make of a register's latest snapshot.
#include "fleet/FleetDashboard.h"
#include "fleet/FleetMetrics.h"
#include "fleet/FleetState.h"
#include "fleet/FleetZabbix.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed UTC instant keeps day counts stable. The snapshot below expires on 20 March, 10 days
// after it, and its oldest unsent document is 26 days before it.
const QDateTime Now = QDateTime(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);

// Builds a latest-snapshot record whose columns never change between tests. Only the JSON data
// text varies, so each test controls the findings and measures alone.
TFleetLatest Latest(const QString &data)
{
    return {.Snapshot = {.KktNum = u"0740000001"_s, .Name = u"Касса"_s, .Address = u"127.0.0.1:49152"_s,
                         .TakenAt = Now.addSecs(-3600), .Kind = u"health"_s, .Worst = u"внимание"_s,
                         .FnExpiry = QDate(2025, 3, 20), .UnsentDocs = 2,
                         .OldestUnsentDoc = Now.addDays(-26), .Data = data}};
}

} // namespace

TEST(FleetExportTest, LabelValuesAreEscapedAsTheExpositionFormatWants)
{
    // Each pair is a raw label text and its exposition form. A quote, a backslash or a newline
    // gets a backslash before it. A tab or carriage return becomes a space, so "a\tb\rc" gives "a
    // b c". The last case checks that each character is escaped exactly once.
    const std::pair<QString, QString> cases[] = {
        {u"Касса 1"_s, u"Касса 1"_s},
        {u"a\"b"_s, u"a\\\"b"_s},
        {u"a\\b"_s, u"a\\\\b"_s},
        {u"a\nb"_s, u"a\\nb"_s},
        {u"a\tb\rc"_s, u"a b c"_s},
        {u"\\\"\n"_s, u"\\\\\\\"\\n"_s},
    };
    for (const auto &[text, escaped] : cases)
        EXPECT_EQ(FleetMetrics::LabelValue(text), escaped) << text.toStdString();
}

TEST(FleetExportTest, TheStateHoldsWhatTheSnapshotProvesAndNoMore)
{
    // The data holds four findings (warning, information, no data, normal) and measures with an
    // explicit null shift duration.
    const TFleetState state = FleetState::From(
        Latest(uR"({"worst":"внимание","findings":[{"check":"Срок действия ФН","state":"внимание","value":"10"},)"
               uR"({"check":"Версия ПО ККТ","state":"сведения","value":"1.0"},{"check":"Бумага","state":"нет данных"},)"
               uR"({"check":"Часы ККТ","state":"норма"}],"measures":{"clockOffsetSeconds":-7,"shiftOpen":true,)"
               uR"("shiftOpenSeconds":null}})"_s),
        Now);
    // 10 agrees with both the expiry column (20 March less 10 March) and the finding's own value
    // "10".
    EXPECT_EQ(state.FnDaysLeft, 10);
    // The oldest unsent document is 26 days before Now, so its age is 26.
    EXPECT_EQ(state.OldestDocDays, 26);
    EXPECT_EQ(state.ClockOffsetSecs, -7);
    EXPECT_EQ(state.ShiftOpen, true);
    EXPECT_FALSE(state.ShiftOpenSecs) << "null is no value";
    EXPECT_EQ(state.Worst, hsWarning);
    // The "сведения" row is dropped, and the remaining three keep their order, so index 1 is the
    // paper check.
    ASSERT_EQ(state.Checks.size(), 3) << "information rows left out";
    EXPECT_EQ(state.Checks.at(1).State, hsNoData);

    // Text returns UTF-8 bytes; decoding them lets the Cyrillic label values be matched.
    const QString text = QString::fromUtf8(FleetMetrics::Text({state}));
    // Labels appear in the order kkt_num, name, address, followed by a space, the value and a
    // newline.
    EXPECT_TRUE(text.contains(u"zorv740_clock_offset_seconds{kkt_num=\"0740000001\",name=\"Касса\",address=\"127.0.0.1:49152\"} -7\n"_s));
    EXPECT_FALSE(text.contains(u"zorv740_shift_open_seconds"_s)) << "no value, no sample, no lonely HELP";
    EXPECT_FALSE(text.contains(u"check=\"Бумага\""_s)) << "a check without data has no state number";
    // A normal state is exported as the number 0.
    EXPECT_TRUE(text.contains(u"check=\"Часы ККТ\"} 0\n"_s));

    // A broken or foreign data text gives no checks and no measures, never a failure.
    for (const QString &data : {u""_s, u"{"_s, u"[1]"_s, uR"({"findings":5,"measures":[1]})"_s,
                                uR"({"findings":[{"check":1,"state":"норма"}],"measures":{"clockOffsetSeconds":"7"}})"_s}) {
        const TFleetState broken = FleetState::From(Latest(data), Now);
        EXPECT_TRUE(broken.Checks.isEmpty()) << data.toStdString();
        EXPECT_FALSE(broken.ClockOffsetSecs) << data.toStdString();
    }
}

TEST(FleetExportTest, ZabbixDiscoveryLeavesOutFactoryNumbersThatAreNotDigits)
{
    // The quotes in the name must come out JSON-escaped in the discovery row.
    TFleetState good{.KktNum = u"0740000001"_s, .Name = u"\"Касса\""_s};
    TFleetState bad{.KktNum = u"1;rm -rf"_s};
    // The entry with a non-digit number is dropped entirely. The good entry's empty address is
    // still emitted as an empty string.
    const QByteArray rows = FleetZabbix::Discovery({good, bad});
    EXPECT_EQ(rows, QByteArray(R"([{"{#KKTNUM}":"0740000001","{#NAME}":"\"Касса\"","{#ADDRESS}":""}])"));
    // Refused: empty, a letter, a minus sign, non-ASCII digits, and a run of 33 digits.
    for (const QString &text : {u""_s, u"12a"_s, u"-1"_s, u"١٢"_s, QString(33, u'1')})
        EXPECT_FALSE(FleetState::IsKktNum(text)) << text.toStdString();
}

TEST(FleetExportTest, TheHistoryPictureHasAtMostOnePointPerPixel)
{
    QList<TFleetPoint> points;
    // 365 daily points, with the unsent count cycling through 0 to 6 and a fixed expiry.
    for (int i = 0; i < 365; ++i)
        points.append({.TakenAt = Now.addDays(i - 365), .UnsentDocs = i % 7, .FnExpiry = QDate(2026, 1, 1)});
    // 365 points into 120 pixels, so the points must be thinned to one per pixel.
    const QString svg = FleetDashboard::Sparkline(points, 120);
    const QRegularExpression polyline(u"points=\"([^\"]*)\""_s);
    auto lines = polyline.globalMatch(svg);
    int count = 0;
    while (lines.hasNext()) {
        EXPECT_EQ(lines.next().captured(1).split(u' ').size(), 120);
        ++count;
    }
    // Two polylines are drawn, and each was checked above.
    EXPECT_EQ(count, 2);
    // No points gives an empty string rather than an empty picture.
    EXPECT_TRUE(FleetDashboard::Sparkline({}, 160).isEmpty());
}
