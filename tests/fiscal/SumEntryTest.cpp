/*
 * Tests the parsing and formatting of typed sums and the calculator's key handling, without any
 * widget. TSumEntry is called with explicit Russian and English locales, so the results do not
 * depend on the machine's locale.
 */
#include "fiscal/SumCalculator.h"
#include "fiscal/SumEntry.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QLocale English(QLocale::English, QLocale::UnitedStates);

qint64 Kopecks(const std::optional<TCurrency> &sum)
{
    // Turns a refusal into -1, so each table row holds one number; otherwise it gives the sum in
    // kopecks.
    return sum ? sum->ToHundredths() : -1;
}

TEST(SumEntryTest, TakesSumsAboveZeroUpToTheLimitWithTwoDecimals)
{
    const struct
    {
        QString Text;
        qint64 Expected; // kopecks; -1: refused
    } cases[] = {
        {u"1234,5"_s, 123450},
        {u"1234.5"_s, 123450},
        {u"1\u00A0234,50"_s, 123450},                   // as shown, with the group separator
        {u"0,01"_s, 1},
        {u"999999999"_s, 99999999900},
        {u"0"_s, -1},
        {u"0,00"_s, -1},
        {u"-5"_s, -1},
        {u""_s, -1},
        {u"abc"_s, -1},
        {u"1,234"_s, -1},                                // three decimals
        {u"1,234.50"_s, -1},                             // both separators: not read
        {u"1.2.3"_s, -1},
        {u"1234567890"_s, -1},                           // ten digits
        {u"999999999.99"_s, -1},                         // above the upper bound
    };
    for (const auto &c : cases)
        EXPECT_EQ(Kopecks(TSumEntry::Accepted(c.Text)), c.Expected) << c.Text.toStdString();
}

TEST(SumEntryTest, NineRoubleDigitsAndTwoDecimalsCanBeTyped)
{
    EXPECT_TRUE(TSumEntry::IsTypable(u"123456789,99"_s));
    EXPECT_TRUE(TSumEntry::IsTypable(u"123\u00A0456\u00A0789,99"_s));
    EXPECT_FALSE(TSumEntry::IsTypable(u"1234567890"_s));
    EXPECT_FALSE(TSumEntry::IsTypable(u"1,234"_s));
}

TEST(SumEntryTest, ShowsTwoDecimalsWithTheLocaleSeparatorAndReadsItBack)
{
    const TCurrency sum = TCurrency::FromHundredths(123450);
    // Field text groups thousands with a no-break space in both locales, while memo text has no
    // grouping; Parse reads either field form back to the same sum.
    EXPECT_EQ(TSumEntry::FieldText(sum, English), u"1\u00A0234.50"_s);
    EXPECT_EQ(TSumEntry::FieldText(sum, Russian), u"1\u00A0234,50"_s);
    EXPECT_EQ(TSumEntry::FieldText(TCurrency(), Russian), u"0,00"_s);
    EXPECT_EQ(TSumEntry::MemoText(sum, Russian), u"1234,50"_s);
    EXPECT_EQ(TSumEntry::MemoText(sum, English), u"1234.50"_s);
    for (const QLocale &locale : {Russian, English})
        EXPECT_EQ(TSumEntry::Parse(TSumEntry::FieldText(sum, locale)), sum);
}

QString Press(TSumCalculator &calculator, const QString &keys)
{
    // Feeds each character as a separate key and returns the display after the last one.
    for (const QChar key : keys)
        calculator.Press(key);
    return calculator.Display();
}

TEST(SumCalculatorTest, ChainsOperationsLeftToRight)
{
    TSumCalculator calculator(12.5);
    EXPECT_EQ(calculator.Display(), u"12.5"_s);
    EXPECT_EQ(Press(calculator, u"+7.5="_s), u"20"_s);
    // Keys apply left to right with no precedence: 20*3 is 60, minus 10 is 50, and 50/4 is 12.5.
    EXPECT_EQ(Press(calculator, u"*3-10/4="_s), u"12.5"_s);
    EXPECT_EQ(Press(calculator, u"C"_s), u"0"_s);
    // '<' removes the last digit: 12 becomes 1, and then 3 makes 13.
    EXPECT_EQ(Press(calculator, u"12<3"_s), u"13"_s);
    // Division by zero shows the error text, sets Failed and zeroes the value.
    EXPECT_EQ(Press(calculator, u"/0="_s), u"Ошибка"_s);
    EXPECT_TRUE(calculator.Failed());
    EXPECT_EQ(calculator.Value(), 0);
    EXPECT_EQ(Press(calculator, u"7"_s), u"7"_s); // the next key starts afresh
    EXPECT_EQ(calculator.Value(), 7);
}

} // namespace
