/*
 * Tests the text, rounding, version-number, Unix-time and ISO 8601 helpers of TCommonHelper with
 * table-driven GoogleTest cases, each row pairing an input with its exact expected output. A
 * failing row prints its input, so the failing case can be found in the table. The helpers are
 * called as static members through the alias H, and the tests share no state.
 */
#include "common/CommonHelper.h"

#include <gtest/gtest.h>

#include <limits>

using H = TCommonHelper;

TEST(CommonHelperText, SplitsJoinsAndCounts)
{
    struct TCase
    {
        QString Text;
        QString Separator;
        QStringList Items;
    };
    // An empty middle or leading item is kept, but one trailing separator adds no item, so "a,b,"
    // gives two items; an empty separator returns the whole text as one item, and empty text gives
    // an empty list.
    const std::vector<TCase> cases = {
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {}},
        {"a,b,", ",", {"a", "b"}},
        {",a", ",", {"", "a"}},
        {"a<>b<>c", "<>", {"a", "b", "c"}},
        {"abc", ",", {"abc"}},
        {"abc", "", {"abc"}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(H::StrToArrays(c.Text, c.Separator), c.Items) << c.Text.toStdString();

    // The separator follows every item, the last one included, so passing "a;b;" back to
    // StrToArrays gives the same two items.
    EXPECT_EQ(H::ArrayToStr({"a", "b"}, ";"), QStringLiteral("a;b;"));
    EXPECT_EQ(H::ArrayToStr({}, ";"), QString());

    EXPECT_EQ(H::SubStrCount("aabb", "ab"), 2); // removal joins a new occurrence
    EXPECT_EQ(H::SubStrCount("abcabc", "abc"), 2);
    EXPECT_EQ(H::SubStrCount("abc", ""), 0);
    // In "aaa" only "a" is left once the first "aa" is taken out, so matches never overlap; an
    // empty pattern counts 0.
    EXPECT_EQ(H::SubStrCount("aaa", "aa"), 1);

    // Runs of spaces shrink to one and both ends are trimmed, while a tab is kept as an ordinary
    // character.
    EXPECT_EQ(H::DeleteExtraSpace("  a   b\tc  "), QStringLiteral("a b\tc"));
    // Any mix and number of trailing CR and LF characters is removed in place, not just one CRLF
    // pair.
    QString text = "line\r\n\n\r";
    H::Delete_CRLF_Suffix(text);
    EXPECT_EQ(text, QStringLiteral("line"));
    // A string made only of zeros trims to empty, not to "0".
    EXPECT_EQ(H::TrimLeadingZeros("000"), QString());
    EXPECT_EQ(H::TrimLeadingZeros("0102"), QStringLiteral("102"));
    EXPECT_EQ(H::ClonChar('-', 3), QStringLiteral("---"));
    // A count of zero still yields one character, so ClonChar never returns an empty string here.
    EXPECT_EQ(H::ClonChar('-', 0), QStringLiteral("-"));
}

TEST(CommonHelperText, AlignsOnThePaperWidth)
{
    struct TCase
    {
        QString Text;
        QString Mode;
        int Width;
        QString Expected;
    };
    // The mode is a braced tag: {L}, {R} and {C} pad with spaces to the width, the {W} forms
    // stretch the gaps between words, and an unknown or lowercase tag returns the text unchanged.
    const std::vector<TCase> cases = {
        {"abc", "{L}", 6, "abc   "},
        {"abc", "{R}", 6, "   abc"},
        {"abc", "{C}", 8, "  abc  "}, // odd gap: one short
        {"abc", "{C}", 9, "   abc   "},
        {"abcdefgh", "{R}", 4, "abcdefgh"}, // nothing is ever cut
        {"abcd efgh", "{WL}", 12, "abcd    efgh"},
        {"ab cd ef", "{WL}", 10, "ab cd   ef"},
        {"ab cd ef", "{WR}", 10, "ab   cd ef"},
        {"abc", "{WL}", 5, "  abc"},
        {"abc", "{WR}", 5, "abc  "},
        {"a b c", "{W}", 9, "a   b   c"},
        {"a b c", "{W}", 8, "a   b  c"}, // the left gaps get the extra space
        {"  a   b  ", "{W}", 5, "a   b"},
        {"abc", "{W}", 6, "abc   "},
        {"   ", "{W}", 3, "   "},
        {"aaaa bbbb cccc", "{W}", 13, "aaaa bbbbcccc"},
        {"aaaa bbbb cccc", "{W}", 10, "aaaabbbbcccc"},
        {"abc", "{X}", 6, "abc"},
        {"abc", "{l}", 6, "abc"},
    };
    // "ab cd ef" at width 10 has 4 spaces for two gaps, which {WL} splits as 1 and 3 and {WR} as 3
    // and 1. A single word goes to the right under {WL} and to the left under {WR}. "aaaa bbbb
    // cccc" at width 13 has one space for two gaps, so only the left gap gets it. At width 10 the
    // words are joined with no space at all, 12 characters wide. Spaces in the text are collapsed
    // before spreading.
    for (const TCase &c : cases)
        EXPECT_EQ(H::AlignStr(c.Text, c.Mode, c.Width), c.Expected)
            << c.Text.toStdString() << " " << c.Mode.toStdString() << " " << c.Width;
}

TEST(CommonHelperText, WrapsAndAligns)
{
    // WrapStr cuts at exactly the width without looking at word boundaries and leaves a shorter
    // last piece. It adds no empty piece when the length is a multiple of the width, and empty
    // text gives no piece.
    EXPECT_EQ(H::WrapStr("ABCDEFGHIJ", 4), QStringList({"ABCD", "EFGH", "IJ"}));
    EXPECT_EQ(H::WrapStr("ABCDEFGH", 4), QStringList({"ABCD", "EFGH"}));
    EXPECT_EQ(H::WrapStr("", 4), QStringList());

    struct TCase
    {
        QString Text;
        QString Mode;
        int Width;
        QStringList Expected;
    };
    // A line break starts a new line, words wrap at spaces, a word longer than the width is cut as
    // WrapStr does, and every line is padded by the mode. For example, "four" centred in 9 leaves
    // a gap of 5, split as 2 and 2.
    const std::vector<TCase> cases = {
        {"Hello\r\nworld foo", "{L}", 11, {"Hello      ", "world foo  "}},
        {"ABCDEFGHIJ", "{L}", 4, {"ABCD", "EFGH", "IJ  "}},
        {"ab ABCDEFGHIJ", "{R}", 4, {"  ab", "ABCD", "EFGH", "  IJ"}},
        {"one two three four", "{C}", 9, {" one two ", "  three  ", "  four  "}},
        {"ABCD efgh", "{L}", 4, {"ABCD", "efgh"}}, // no blank line for the space of a full-width word
        {"", "{L}", 4, {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(H::WrapAndAlignStr(c.Text, c.Mode, c.Width), c.Expected) << c.Text.toStdString();
}

TEST(CommonHelperText, ClassicRoundIsHalfAwayFromZeroDespiteNoise)
{
    struct TCase
    {
        double Value;
        int Digits;
        double Expected;
    };
    // Values such as 2.675, 1.005 and 0.285 lie just below the half in binary yet must round up,
    // while 1.004 still rounds down. A value whose scaled form would overflow, a negative digit
    // count and NaN all come back unchanged.
    const std::vector<TCase> cases = {
        {2.675, 2, 2.68}, // stored as 2.67499999...
        {-2.675, 2, -2.68},
        {1.005, 2, 1.01},
        {0.285, 2, 0.29},
        {0.125, 2, 0.13},
        {-0.125, 2, -0.13},
        {2.5, 0, 3},
        {-2.5, 0, -3},
        {2.4999, 0, 2},
        {1.2345, 3, 1.235},
        {123.456, 1, 123.5},
        {1.004, 2, 1.0},
        {0.0, 2, 0.0},
        {1e300, 2, 1e300}, // overflow: unchanged
        {2.675, -1, 2.675},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so these rows check the rounded
    // decimal rather than bit equality.
    for (const TCase &c : cases)
        EXPECT_DOUBLE_EQ(H::ClassicRound(c.Value, c.Digits), c.Expected) << c.Value << " " << c.Digits;
    EXPECT_TRUE(std::isnan(H::ClassicRound(std::numeric_limits<double>::quiet_NaN(), 2)));
}

TEST(CommonHelperText, VersionNumbers)
{
    EXPECT_EQ(H::VerToInt("1.2.3.4"), Q_INT64_C(1000200030004));
    EXPECT_EQ(H::VerToInt("1.2"), Q_INT64_C(1000200000000));
    EXPECT_EQ(H::VerToInt("1.2.3.4.x"), Q_INT64_C(1000200030004)); // parts after the fourth are ignored
    // A part that is no number, an empty part or empty text gives 0.
    EXPECT_EQ(H::VerToInt("1.x.3"), 0);
    EXPECT_EQ(H::VerToInt("1..3"), 0);
    EXPECT_EQ(H::VerToInt(""), 0);
    // 99999999 * 10^12 is near 10^20, well above the largest qint64 of about 9.2*10^18, so the
    // result is 0 rather than a wrapped value.
    EXPECT_EQ(H::VerToInt("99999999.0"), 0); // beyond 64 bits
}

// TDateTime is read as UTC wall-clock time: seconds or milliseconds are counted from the Unix
// epoch, and one whole day gives 86400 seconds or 86400000 milliseconds.
TEST(CommonHelperText, UnixTime)
{
    const TDateTime epoch = TDateTime::FromDate(QDate(1970, 1, 1));
    EXPECT_EQ(H::DateTimeToUnix(epoch), 0);
    EXPECT_EQ(H::DateTimeToUnix(TDateTime::FromDate(QDate(1970, 1, 2))), 86400);
    EXPECT_EQ(H::DateTimeMsToUnix(TDateTime::FromDate(QDate(1970, 1, 2))), Q_INT64_C(86400000));

    const TDateTime moment = TDateTime::FromQDateTime(QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20)));
    EXPECT_EQ(H::DateTimeToUnix(moment), Q_INT64_C(1700000000)); // no zone shift
    EXPECT_EQ(H::UnixToDateTime(1700000000).ToQDateTime(), moment.ToQDateTime());
    EXPECT_EQ(H::UnixToDateTimeMs(Q_INT64_C(1700000000123)).ToQDateTime(),
              QDateTime(QDate(2023, 11, 14), QTime(22, 13, 20, 123)));
    // A value far before any representable date gives 0.
    EXPECT_EQ(H::DateTimeToUnix(TDateTime(-1e300)), 0);
}

TEST(CommonHelperText, ParsesIso8601ByPosition)
{
    struct TCase
    {
        QByteArray Text;
        QDateTime Expected; // invalid: the result is 0
    };
    // Fields sit at fixed positions, so a missing digit is too short to parse. A field that is out
    // of range or not digits makes the whole result zero.
    const std::vector<TCase> cases = {
        {"2024-03-05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-0", {}},
        {"2024-03-05T14:07:09", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
        {"2024-03-05 14:07:09.123", QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123))},
        {"2024/03/05", QDateTime(QDate(2024, 3, 5), QTime(0, 0))}, // separators are not examined
        {"2024-13-05", {}},
        {"2024-03-05T25:00:00", {}},
        {"2024-03-05T14:07:x9", {}},
        {"abcd-03-05", {}},
    };
    for (const TCase &c : cases) {
        const TDateTime parsed = H::ParseDateTimeISO8601(c.Text);
        if (c.Expected.isValid())
            EXPECT_EQ(parsed.ToQDateTime(), c.Expected) << c.Text.toStdString();
        else
            EXPECT_TRUE(parsed.IsZero()) << c.Text.toStdString();
    }

    // A UTC time becomes local standard time.
    const QDateTime utc(QDate(2024, 3, 5), QTime(10, 0));
    // A trailing Z shifts the time by GetCurrentTimeZone whole hours, while a date with a Z alone
    // keeps its midnight unshifted.
    EXPECT_EQ(H::ParseDateTimeISO8601("2024-03-05T10:00:00Z").ToQDateTime(),
              utc.addSecs(qint64(H::GetCurrentTimeZone()) * 3600));
    EXPECT_EQ(H::ParseDateTimeISO8601("2024-03-05Z").ToQDateTime(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

// Each regional separator must be exactly one character long.
TEST(CommonHelperText, RegionalSeparatorsAreOneCharacter)
{
    EXPECT_EQ(H::DecimalSeparator().size(), 1);
    EXPECT_EQ(H::DateSeparator().size(), 1);
    EXPECT_EQ(H::TimeSeparator().size(), 1);
}
