/*
 * Tests how TTextEncoding::Detect classifies whole byte arrays as UTF-8 or Windows-1251, including
 * mixed text, chance valid sequences, malformed forms and a cut sequence. Also tests how IsUtf8
 * and Decode treat stray bytes.
 */
#include "common/TextEncoding.h"

#include <gtest/gtest.h>

using Kind = TTextEncoding::TKind;

TEST(TextEncoding, TheWholeFileDecidesNotASingleByte)
{
    const struct
    {
        const char *Name;
        QByteArray Bytes;
        Kind Expected;
    } cases[] = {
        {"ASCII", "[Common]\nFactoryMode=0\n", Kind::Utf8},
        {"UTF-8", "OwnerName=ООО \"Ромашка\"\n", Kind::Utf8},
        {"UTF-8 with a word in Windows-1251", "OwnerName=ООО \"Ромашка\"\nAddress=\xCF\xE5\xF0\xEC\xFC\n"
                                      "Name=Касса у окна\n",
         Kind::Utf8},
        {"Windows-1251", "OwnerName=\xCE\xCE\xCE \xAB\xD0\xEE\xEC\xE0\xF8\xEA\xE0\xBB\n", Kind::Win1251},
        // "Пётр": П and ё happen to form a valid two-byte sequence.
        {"Windows-1251 with a chance sequence", "Name=\xCF\xB8\xF2\xF0 \xC8\xE2\xE0\xED\xEE\xE2\n", Kind::Win1251},
        {"overlong and surrogate forms are no UTF-8", "A=\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\n", Kind::Win1251},
        {"a sequence cut by the end", "A=\xD0", Kind::Win1251},
    };
    // Each case is a whole file. The mixed case expects UTF-8 even though one word is in
    // Windows-1251.
    for (const auto &c : cases)
        EXPECT_EQ(TTextEncoding::Detect(c.Bytes), c.Expected) << c.Name;
}

TEST(TextEncoding, StrayBytesDecodeAsReplacementCharacters)
{
    const QByteArray line = "Name=Касса \xFF" "1";
    EXPECT_FALSE(TTextEncoding::IsUtf8(line));
    EXPECT_TRUE(TTextEncoding::IsUtf8("Name=Касса 1"));
    // The lone 0xFF decodes as U+FFFD, written here as its UTF-8 bytes EF BF BD, and the following
    // "1" is kept.
    EXPECT_EQ(TTextEncoding::Decode(line, Kind::Utf8), QString::fromUtf8("Name=Касса \xEF\xBF\xBD" "1"));
    EXPECT_EQ(TTextEncoding::Decode("\xCA\xE0\xF1\xF1\xE0", Kind::Win1251), QString::fromUtf8("Касса"));
}
