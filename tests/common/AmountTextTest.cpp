/*
 * Checks that TAmountText reads typed money and quantity text into TCurrency, writes amounts back
 * out as text, and screens partial input while the user types. Each test runs once per locale
 * listed in the instantiation below. SetUp makes that locale the process default and TearDown puts
 * the system locale back, so any reliance on the default locale shows up as a failure for one
 * language. Parse results go through Kopecks, so accepted and refused readings fit in one table of
 * integers.
 */
#include "common/AmountText.h"

#include "support/QStringPrinter.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Marks a refused reading in the tables. No case expects an accepted amount of exactly minus one
// kopeck, so the two cannot be confused.
constexpr qint64 Refused = -1;

// Turns Parse's optional into hundredths so that a single EXPECT_EQ covers both outcomes. For
// example, "1 500,50" gives 150050 and an empty optional gives Refused.
qint64 Kopecks(const std::optional<TCurrency> &amount)
{
    return amount ? amount->ToHundredths() : Refused;
}

// The default locale is the one a careless parser would lean on; the
// readings must not move with it.
class AmountTextTest : public testing::TestWithParam<QLocale::Language>
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(GetParam())); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(AmountTextTest, ReadsEveryUsualSpellingAlikeAndRefusesWhatItCannotReadExactly)
{
    const struct
    {
        QString Text;
        qint64 Expected; // kopecks
    } cases[] = {
        {u"150,5"_s, 15050}, {u"150.5"_s, 15050}, {u"150,50"_s, 15050}, {u"1 500,50"_s, 150050},
        {u"1\u00A0500,50"_s, 150050}, {u"1\u202F500.50"_s, 150050}, {u"1 500 000"_s, 150000000},
        {u"1500"_s, 150000}, {u"  1500  "_s, 150000}, {u" 1 500 "_s, 150000}, {u"150,"_s, 15000}, {u",5"_s, 50},
        {u"-2,5"_s, -250}, {u"0"_s, 0},
        // Refused: a separator twice; three decimals (no amount, perhaps a
        // thousands group); both separators; groups not of three; signs and
        // digits of other kinds; nothing; beyond the range of an amount.
        {u"1,5,0"_s, Refused}, {u"150,505"_s, Refused}, {u"1.500,50"_s, Refused}, {u"1,500.50"_s, Refused},
        {u"15 00"_s, Refused}, {u"1500 000"_s, Refused}, {u"1 50"_s, Refused}, {u"- 5"_s, Refused},
        {u"+5"_s, Refused}, {u"1e3"_s, Refused}, {u"١٥٠"_s, Refused}, {u""_s, Refused}, {u"-"_s, Refused},
        {u","_s, Refused}, {u"123456789012345"_s, Refused},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Kopecks(TAmountText::Parse(c.Text, 2)), c.Expected) << c.Text.toStdString();
}

TEST_P(AmountTextTest, AQuantityTakesFourDecimals)
{
    // With four decimals the same TCurrency units are read directly: "0,1234" is 1234 units and
    // "2.5" is 25000. One unit is therefore a ten-thousandth, and the two-decimal cases above are
    // these units divided by 100.
    EXPECT_EQ(TAmountText::Parse(u"0,1234"_s, 4), TCurrency::FromUnits(1234));
    EXPECT_EQ(TAmountText::Parse(u"2.5"_s, 4), TCurrency::FromUnits(25000));
    EXPECT_FALSE(TAmountText::Parse(u"0,12345"_s, 4));
}

TEST_P(AmountTextTest, WhatIsShownReadsBackAsTheSameAmount)
{
    // The largest value, 99999999999 kopecks, is 999 999 999.99, nine integer digits. Each value
    // is formatted with both decimal points and must parse back unchanged.
    for (const qint64 kopecks : {0LL, 5LL, 123450LL, -123450LL, 99999999999LL, 100000LL}) {
        const TCurrency amount = TCurrency::FromHundredths(kopecks);
        for (const QChar point : {u',', u'.'}) {
            const QString shown = TAmountText::Format(amount, 2, point);
            EXPECT_EQ(TAmountText::Parse(shown, 2), amount) << shown.toStdString();
        }
    }
    // -123456789 kopecks is -1 234 567,89: groups of three joined by no-break spaces, with the
    // minus before the first digit.
    EXPECT_EQ(TAmountText::Format(TCurrency::FromHundredths(-123456789), 2, u','), u"-1\u00A0234\u00A0567,89"_s);
    // 12345678 units are 1234.5678, and keeping two decimals gives .56 rather than .57.
    EXPECT_EQ(TAmountText::Format(TCurrency::FromUnits(12345678), 2, u'.'), u"1\u00A0234.56"_s); // cut, not rounded
}

TEST_P(AmountTextTest, WhileTypingOnlyTheCountsAndTheCharactersAreChecked)
{
    // Judging by the cases, the second argument caps integer digits and the third caps decimals:
    // ten digits or three decimals fail. An empty string, a lone minus and an unfinished group
    // pass, since further typing may complete them.
    EXPECT_TRUE(TAmountText::IsTypable(u""_s, 9, 2));
    EXPECT_TRUE(TAmountText::IsTypable(u"-"_s, 9, 2));
    EXPECT_TRUE(TAmountText::IsTypable(u"15 0"_s, 9, 2)); // a group being typed
    EXPECT_TRUE(TAmountText::IsTypable(u"123 456 789,99"_s, 9, 2));
    EXPECT_FALSE(TAmountText::IsTypable(u"1234567890"_s, 9, 2));
    EXPECT_FALSE(TAmountText::IsTypable(u"1,234"_s, 9, 2));
    EXPECT_FALSE(TAmountText::IsTypable(u"1.2,3"_s, 9, 2));
    EXPECT_FALSE(TAmountText::IsTypable(u"12a"_s, 9, 2));
    EXPECT_FALSE(TAmountText::IsTypable(u"1-2"_s, 9, 2));
}

// Each generated test name ends with the language code of its locale.
INSTANTIATE_TEST_SUITE_P(Locales, AmountTextTest, testing::Values(QLocale::C, QLocale::Russian, QLocale::English),
                         [](const auto &info) { return QLocale::languageToCode(info.param).toStdString(); });

} // namespace
