/*
 * Checks that TDateTime holds a day count as a double, whole days from a fixed day plus the time
 * of day as a fraction, and that it converts to Qt types and wire text without loss.
 */
#include "common/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, DayCountSemantics)
{
    EXPECT_TRUE(TDateTime().IsZero());
    EXPECT_FALSE(TDateTime().ToDate().isValid());
    EXPECT_EQ(TDateTime::FromDate(QDate(1899, 12, 30)).Value(), 0.0);
    EXPECT_EQ(TDateTime::FromDate(QDate(1900, 1, 1)).Value(), 2.0);
    EXPECT_EQ(TDateTime::FromDate(QDate(2023, 11, 2)).Value(), 45232.0);
    EXPECT_DOUBLE_EQ(TDateTime::FromTime(QTime(12, 0)).Value(), 0.5);
    // An impossible date or time gives no value rather than a rolled-over one.
    EXPECT_FALSE(TDateTime::EncodeDate(2023, 2, 30).has_value());
    EXPECT_FALSE(TDateTime::EncodeTime(24, 0, 0).has_value());
}

TEST(DateTime, RoundTripsThroughQt)
{
    const QDateTime source(QDate(2024, 3, 5), QTime(14, 7, 9, 123));
    const TDateTime value = TDateTime::FromQDateTime(source);
    EXPECT_EQ(value.ToQDateTime(), source);
    // Wire text drops the milliseconds and carries no zone suffix.
    EXPECT_EQ(value.ToWireText(), QStringLiteral("2024-03-05T14:07:09"));
    EXPECT_EQ(value.ToWireDateText(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(TDateTime::FromQDateTime(QDateTime(QDate(2025, 1, 31), QTime(9, 5))).ToWireText(),
              QStringLiteral("2025-01-31T09:05:00"));

    // Before the epoch the fraction is still the time of day.
    const QDateTime early(QDate(1899, 12, 29), QTime(6, 0));
    // The day -1 and the time 0.25 are joined under one sign, giving -1.25 where a plain count of
    // days would give -0.75.
    EXPECT_DOUBLE_EQ(TDateTime::FromQDateTime(early).Value(), -1.25);
    EXPECT_EQ(TDateTime::FromQDateTime(early).ToQDateTime(), early);
}
