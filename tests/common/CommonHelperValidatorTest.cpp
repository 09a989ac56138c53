/*
 * Tests the validators and code converters of TCommonHelper: GS1 check digits, taxpayer numbers,
 * IP and MAC addresses and number formats. It also covers keyboard-layout correction of scanned
 * marks, base-80 numbers, numeric character references and two scramblers. Each case feeds a
 * literal and compares the exact result.
 */
#include "common/CommonHelper.h"

#include <gtest/gtest.h>

using H = TCommonHelper;

TEST(CommonHelperValidators, Gs1CheckDigits)
{
    // The digits are weighted 1 and 3 from the left. The sum 117 leaves 7 modulo 10, and 10 - 7
    // gives the check digit 3.
    EXPECT_EQ(H::CreateEan13CRCSym("460123456789"), QStringLiteral("3")); // weighted sum 117
    // Anything but exactly twelve digits, including a sign, a space or a letter in place of one,
    // yields an empty string.
    for (const char *bad : {"46012345678", "4601234567890", "46012345678-", " 60123456789", "46012345678a"})
        EXPECT_EQ(H::CreateEan13CRCSym(bad), QString()) << bad;
    QString code = "460123456789";
    H::CreateEan13CRC(code);
    EXPECT_EQ(code, QStringLiteral("4601234567893"));
    // CreateEan13CRC appends the digit in place and leaves a string of the wrong length untouched.
    code = "4601";
    H::CreateEan13CRC(code);
    EXPECT_EQ(code, QStringLiteral("4601"));

    EXPECT_TRUE(H::CheckEan13CRC("4601234567893"));
    EXPECT_FALSE(H::CheckEan13CRC("4601234567894"));
    EXPECT_FALSE(H::CheckEan13CRC("460123456789"));
    EXPECT_TRUE(H::IsEan13("4601234567893"));
    EXPECT_TRUE(H::CheckEan13CRC("0000012345670"));
    EXPECT_FALSE(H::IsEan13("0000012345670")); // five leading zeros: no EAN-13

    // EAN-8 weights run 3 and 1 from the left: 27+6+9+8+15+0+21 = 86, so the check digit is 10 - 6
    // = 4.
    EXPECT_EQ(H::CreateEan8CRCSym("9638507"), QStringLiteral("4"));
    EXPECT_EQ(H::CreateEan8CRCSym("963850"), QString());
    EXPECT_TRUE(H::CheckEan8CRC("96385074"));
    EXPECT_TRUE(H::IsEan8("96385074"));
    EXPECT_FALSE(H::IsEan8("96385075"));

    // The same 3-and-1 weighting over the 13 digits sums to 97, giving 3; twelve digits are
    // refused.
    EXPECT_EQ(H::CreateItf14CRCSym("1540014128876"), QStringLiteral("3"));
    code = "1540014128876";
    H::CreateItf14CRC(code);
    EXPECT_TRUE(H::CheckItf14CRC(code));
    EXPECT_FALSE(H::CheckItf14CRC("15400141288764"));
    EXPECT_EQ(H::CreateItf14CRCSym("460123456789"), QString());
}

TEST(CommonHelperValidators, TaxpayerNumber)
{
    struct TCase
    {
        const char *Inn;
        bool Valid;
    };
    // Ten- and twelve-digit numbers pass when their check digits match, and all zeros pass. A
    // changed last digit fails, and "...037" shows that the eleventh digit of the long form is
    // checked too. Any other length, a non-digit, a sign or a surrounding space fails.
    const std::vector<TCase> cases = {
        {"1234567894", true},    {"1234567895", false},   {"123456789047", true}, {"123456789048", false},
        {"123456789037", false}, {"7707083893", true},    {"0000000000", true},   {"000000000000", true},
        {"12345678a4", false},   {"12345678901", false},  {"", false},           {" 1234567894", false},
        {"1234567894 ", false},  {"+234567894", false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(H::CheckINN(c.Inn), c.Valid) << c.Inn;
}

TEST(CommonHelperValidators, AddressesAndNumbers)
{
    // Leading zeros in an octet are accepted. A fifth part, a trailing dot, a port, a space or an
    // octet above 255 is refused.
    for (const char *ip : {"192.168.0.1", "010.0.0.1", "0.0.0.0", "255.255.255.255"})
        EXPECT_TRUE(H::CheckIP(ip)) << ip;
    for (const char *ip : {"192.168.0.256", "192.168.0", "192.168.0.1.5", "192.168.0.1.", ".1.2.3", "a.b.c.d",
                           "1.2.3.-1", " 1.2.3.4", "1.2.3.4:80", "host", ""})
        EXPECT_FALSE(H::CheckIP(ip)) << ip;

    // Only colons separate the six two-digit groups, and hex letters may be in either case.
    EXPECT_TRUE(H::CheckMAC("70:B3:D5:0A:1b:2C"));
    for (const char *mac : {"70-B3-D5-0A-1B-2C", "70:B3:D5:A:1B:2C", "70:B3:D5:0A:1B:2G", "70:B3:D5:0A:1B",
                            "70:B3:D5:0A:1B:2C:", ""})
        EXPECT_FALSE(H::CheckMAC(mac)) << mac;

    struct TNumber
    {
        const char *Text;
        bool Integer;
        bool Int64;
    };
    // IsInteger means the 32-bit range and IsInt64 the 64-bit range. Both take an optional sign
    // and refuse spaces, exponents and hex prefixes, so "2147483648" passes only the second.
    const std::vector<TNumber> numbers = {
        {"2147483647", true, true},           {"-2147483648", true, true},
        {"2147483648", false, true},          {"+5", true, true},
        {"9223372036854775807", false, true}, {"9223372036854775808", false, false},
        {"", false, false},                   {" 5", false, false},
        {"5 ", false, false},                 {"1e3", false, false},
        {"0x10", false, false},               {"-", false, false},
    };
    for (const TNumber &n : numbers) {
        EXPECT_EQ(H::IsInteger(n.Text), n.Integer) << n.Text;
        EXPECT_EQ(H::IsInt64(n.Text), n.Int64) << n.Text;
    }

    // Either a dot or a comma works as the decimal separator, but a second separator fails.
    EXPECT_TRUE(H::IsCurrency("12.3456"));
    EXPECT_TRUE(H::IsCurrency("-0,5"));
    EXPECT_FALSE(H::IsCurrency("1.2.3"));
    EXPECT_FALSE(H::IsCurrency("abc"));

    // An empty string counts as neither digits nor hex.
    EXPECT_FALSE(H::StrIsOnlyDigits(""));
    EXPECT_TRUE(H::StrIsOnlyDigits("0123"));
    EXPECT_FALSE(H::StrIsOnlyDigits("12a"));
    EXPECT_TRUE(H::StrIsOnlyHex("aF09"));
    EXPECT_FALSE(H::StrIsOnlyHex("0g"));
    EXPECT_FALSE(H::StrIsOnlyHex(""));
}

TEST(CommonHelperCodes, KeyboardLayoutCorrections)
{
    // Uppercase Cyrillic letters become the Latin letters on the same keys, and Latin letters are
    // uppercased. Lowercase Cyrillic comes back unchanged.
    EXPECT_EQ(H::CorrectEgaisMarkLayout(QString::fromUtf8("ФИЫ12")), QStringLiteral("ABS12"));
    EXPECT_EQ(H::CorrectEgaisMarkLayout("abc12Z"), QStringLiteral("ABC12Z"));
    EXPECT_EQ(H::CorrectEgaisMarkLayout(QString::fromUtf8("фиы")), QString::fromUtf8("фиы"));

    const QChar gs(0x1D);
    EXPECT_EQ(H::CorrectMarkLayout("0104600000000000~21abc~91xyz"),
              QStringLiteral("0104600000000000") + gs + "21abc" + gs + "91xyz");
    EXPECT_EQ(H::CorrectMarkLayout("01046\\u001d21"), QStringLiteral("01046") + gs + "21");

    // The same code scanned with the Russian layout active, the group
    // separators sent as the text \u001d.
    const QString typed = QString::fromUtf8("010460043993125621ОпЧО5юЕ\\г001в91УУ06\\г001в92фис+.=");
    // Russian-layout letters go back to the Latin letter on the same key with their case kept, and
    // the separator text typed under that layout is recognised as well.
    EXPECT_EQ(H::CorrectMarkLayout(typed),
              QStringLiteral("010460043993125621JgXJ5.T") + gs + "91EE06" + gs + "92abc+/=");
    // Shifted symbols map to the symbols on the same keys; a tilde produced this way stays a tilde
    // and does not become a separator.
    EXPECT_EQ(H::CorrectMarkLayout(QString::fromUtf8("Ёё№;:?\"")), QStringLiteral("~`#$^&@"));
}

TEST(CommonHelperCodes, Base80AndCharacterReferences)
{
    // The digits run A-Z for 0-25, a-z for 26-51 and 0-9 for 52-61, then other signs, with '!' as
    // 62 and '?' as 79.
    EXPECT_EQ(H::ConvertBase80toBase10("BA"), 80);
    EXPECT_EQ(H::ConvertBase80toBase10("B?"), 159);
    EXPECT_EQ(H::ConvertBase80toBase10("a0!"), 26 * 6400 + 52 * 80 + 62);
    EXPECT_EQ(H::ConvertBase80toBase10(""), 0);
    // Any character outside the alphabet, such as a space or a non-ASCII letter, makes the whole
    // result 0, and so does empty text.
    EXPECT_EQ(H::ConvertBase80toBase10("A B"), 0);
    EXPECT_EQ(H::ConvertBase80toBase10(QString::fromUtf8("Bé")), 0);

    // Decimal references without a leading zero in 1040..1103, and &#x0440;, become letters.
    // &#x044f;, the zero-padded &#01055;, &#1104; and &#x0401; stay as written.
    QString text = "&#1055;&#x0440;&#1080; x &#x044f;&#01055;&#1104;&#x0401;&#1103;";
    H::ConvertUTF8Chars(text);
    EXPECT_EQ(text, QString::fromUtf8("При x &#x044f;&#01055;&#1104;&#x0401;я"));
    QStringList list = {"&#1040;", "b"};
    // The list overload converts each item in place.
    H::ConvertUTF8Chars(list);
    EXPECT_EQ(list, QStringList({QString::fromUtf8("А"), "b"}));
}

TEST(CommonHelperCodes, Scramblers)
{
    // The first unit pairs with the key's second unit.
    EXPECT_EQ(H::CryptStr("\x01\x02\x03", "\x10\x20", false), QByteArray("\x21\x12\x23"));
    // Key bytes are added, not XORed: 0xF0 + 0x20 wraps to 0x10 in one byte, and the zero key byte
    // still takes a key position.
    EXPECT_EQ(H::CryptStr("\xF0", QByteArray("\x00\x20", 2), false), QByteArray("\x10"));
    const QByteArray secret = "Talvoni \xFF\x01";
    // Passing true undoes the scrambling, so two calls give back any bytes, 0xFF included.
    EXPECT_EQ(H::CryptStr(H::CryptStr(secret, "key", false), "key", true), secret);
    // Empty data or an empty key yields empty output.
    EXPECT_EQ(H::CryptStr("", "key", false), QByteArray());
    EXPECT_EQ(H::CryptStr("abc", "", false), QByteArray());

    // Each character is XORed with the key, starting from its second character: 0x41 ^ 0x79 = 0x38
    // ('8') and 0x42 ^ 0x78 = 0x3A (':'). As an XOR it is its own inverse.
    EXPECT_EQ(H::CryptStrEx("AB", "xy"), QStringLiteral("8:"));
    const QString text = QString::fromUtf8("Пароль 12");
    EXPECT_EQ(H::CryptStrEx(H::CryptStrEx(text, "ключ"), "ключ"), text);
    EXPECT_EQ(H::CryptStrEx("", "k"), QString());
}
