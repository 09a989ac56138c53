/*
 * Tests TCurrency, a fixed-point amount held in ten-thousandths (Units), and its conversions to
 * and from hundredths, text and double, plus QuantityToWire. The rows fix how each conversion
 * rounds. Text is cut toward zero when hundredths are taken, and a double's half unit rounds to
 * even. Out-of-range doubles are refused by FromDoubleChecked and clamped by FromDouble.
 */
#include "common/Currency.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

TEST(Currency, WireConversions)
{
    EXPECT_EQ(TCurrency::FromHundredths(12345).ToText(2), QStringLiteral("123.45"));
    // Going down to hundredths cuts toward zero, so 10.999 gives 1099, not 1100.
    EXPECT_EQ(TCurrency::FromText(QStringLiteral("10.999"))->ToHundredths(), 1099);
    EXPECT_EQ(TCurrency::FromText(QStringLiteral("-10.999"))->ToHundredths(), -1099);
    EXPECT_EQ(TCurrency::FromHundredths(100000000).ToText(2), QStringLiteral("1000000.00"));
    // A comma reads as the decimal separator, and 1.5 is 15000 ten-thousandths.
    EXPECT_EQ(TCurrency::FromText(QStringLiteral("1,5"))->ToTenThousandths(), 15000);
}

TEST(Currency, TextParsing)
{
    struct Case { const char *text; bool ok; qint64 units; };
    // Up to four decimals and surrounding spaces are accepted, and a leading dot is enough. A
    // fifth decimal, a lone sign, an exponent, a letter or a value too large for the range refuses
    // the text.
    const Case cases[] = {
        {"0", true, 0}, {" 12.3456 ", true, 123456}, {"-0.5", true, -5000}, {".5", true, 5000},
        {"12.34567", false, 0}, {"", false, 0}, {"-", false, 0}, {"1e3", false, 0}, {"12a", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        const auto value = TCurrency::FromText(QString::fromUtf8(c.text));
        ASSERT_EQ(value.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value->Units(), c.units) << c.text;
        }
    }
    EXPECT_EQ(TCurrency::FromUnits(-5000).ToText(2), QStringLiteral("-0.50"));
    EXPECT_EQ(TCurrency::FromDouble(0.00005).Units(), 0); // half to even
    EXPECT_EQ(TCurrency::FromDouble(2.5).Units(), 25000);
}

TEST(Currency, QuantityToWireTruncatesButKeepsTypedDecimals)
{
    // 1.0005 has no exact binary form, so a plain cut of 1.0005 * 10000 could give 10004; the
    // expected 10005 keeps the typed decimal, while -2.00009 still cuts toward zero.
    EXPECT_EQ(QuantityToWire(1.0005), 10005);
    EXPECT_EQ(QuantityToWire(0.123456), 1234);
    EXPECT_EQ(QuantityToWire(-2.00009), -20000);
    EXPECT_EQ(QuantityToWire(3.0), 30000);
}

TEST(Currency, DoublesBeyondTheRangeAreRefusedOrClampedNeverWrapped)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double Value;
        std::optional<qint64> Checked; // units
        qint64 Clamped;
    } cases[] = {
        {12'345'678'901'234.0, 123'456'789'012'340'000, 123'456'789'012'340'000}, // 14 digits
        {-12'345'678'901'234.0, -123'456'789'012'340'000, -123'456'789'012'340'000},
        {1e14, std::nullopt, TCurrency::MaxUnits}, // 15 digits
        {1e300, std::nullopt, TCurrency::MaxUnits},
        {-1e19, std::nullopt, -TCurrency::MaxUnits},
        {inf, std::nullopt, TCurrency::MaxUnits},
        {-inf, std::nullopt, -TCurrency::MaxUnits},
        {nan, std::nullopt, 0},
    };
    // Fourteen integer digits times 10000 still fit in qint64, but 1e14 exceeds the range. For it
    // FromDoubleChecked gives nullopt and FromDouble clamps to plus or minus MaxUnits, while NaN
    // clamps to 0.
    for (const auto &c : cases) {
        const std::optional<TCurrency> checked = TCurrency::FromDoubleChecked(c.Value);
        EXPECT_EQ(checked ? std::optional(checked->Units()) : std::nullopt, c.Checked) << c.Value;
        EXPECT_EQ(TCurrency::FromDouble(c.Value).Units(), c.Clamped) << c.Value;
    }
}
