#include "emulator/RegisterDateTexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The register's own writer of date-time texts gives the general wire form
// for every value, including the ones no register writes.
TEST(TRegisterDateTextsTest, WritesTheWireFormOfEveryValue)
{
    const double values[] = {
        1,                          // 1899-12-31
        -1.5,                       // before the epoch, noon
        TDateTime::EncodeDate(1, 1, 1)->Value(),
        TDateTime::EncodeDate(999, 3, 4)->Value(),
        2958465 + 86399.0 / 86400,  // 9999-12-31T23:59:59, the last date of four digits
        2958466,                    // year 10000
        45987 + 86399.9996 / 86400, // milliseconds round to the second's end
        45987.999999999,            // a hair before midnight stays on its day
        3.0e6 + 1,                  // beyond what a date holds
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
    };
    for (const double value : values) {
        SCOPED_TRACE(value);
        const TDateTime dateTime(value);
        std::string text = "x";
        TRegisterDateTexts::AppendDateTimeText(text, dateTime);
        EXPECT_EQ(text, "x" + dateTime.ToWireText().toStdString());
        EXPECT_EQ(TRegisterDateTexts::DateTimeText(dateTime), dateTime.ToWireText());
    }
}

TEST(TRegisterDateTextsTest, NoDateIsAllZerosBothWays)
{
    std::string text;
    TRegisterDateTexts::AppendDateTimeText(text, TDateTime());
    EXPECT_EQ(text, "0000-00-00T00:00:00");
    EXPECT_EQ(TRegisterDateTexts::ParseDateTime(QString::fromStdString(text)), TDateTime());
    const TDateTime noon = *TDateTime::EncodeDate(2025, 11, 27) + *TDateTime::EncodeTime(12, 0, 0);
    EXPECT_EQ(TRegisterDateTexts::ParseDateTime(TRegisterDateTexts::DateTimeText(noon)), noon);
}

} // namespace
