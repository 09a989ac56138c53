/*
 * Tests TJson parsing, serialising and reading. The parser takes the first complete value and
 * ignores what follows, lets a later duplicate key win, enforces a depth cap and replaces
 * malformed UTF-8. The serialiser escapes as little as it can and indents by two spaces. Dotted
 * paths address nested objects, and conversions turn any value into text, an integer or a flag,
 * throwing EConvertError on numeric overflow.
 */
#include "protocol/Json.h"

#include <gtest/gtest.h>

namespace {

QString Compact(const TJsonValue &value)
{
    return TJson::Serialize(value, TJsonStyle::Compact);
}

} // namespace

TEST(Json, LenientParsing)
{
    struct Case { QByteArray input; bool ok; QString compact; };
    // The cases check that text after the first value is ignored, that both full 64-bit ranges
    // survive exactly, and that raw control characters in strings are accepted and written back
    // raw.
    const Case cases[] = {
        {R"({"result":0})", true, R"({"result":0})"},
        {R"({"result":0} trailing text {)", true, R"({"result":0})"},
        {R"(  [1,2,3]xyz)", true, R"([1,2,3])"},
        {"42", true, "42"},
        {"null", true, "null"},
        {R"({"big":9223372036854775807,"u":18446744073709551615,"neg":-9223372036854775808})", true,
         R"({"big":9223372036854775807,"u":18446744073709551615,"neg":-9223372036854775808})"},
        {"{\"text\":\"line1\nline2\ttab\x01\"}", true, "{\"text\":\"line1\nline2\ttab\x01\"}"},
        {"", false, {}},
        {"not json", false, {}},
        {R"({"result":)", false, {}},
        {R"({"a":1,"a":2})", true, R"({"a":2})"},
        {R"({"a":1,"b":{"c":[{"d":{}},[]]},"a":{"e":3},"f":[[1,{"g":2}],{}]})", true,
         R"({"a":{"e":3},"b":{"c":[{"d":{}},[]]},"f":[[1,{"g":2}],{}]})"},
    };
    for (const Case &c : cases) {
        const auto value = TJson::Parse(c.input);
        ASSERT_EQ(value.has_value(), c.ok) << c.input.constData();
        if (c.ok) {
            EXPECT_EQ(Compact(*value), c.compact) << c.input.constData();
        }
    }
}

TEST(Json, NestingDeeperThanTheCapIsNotJson)
{
    const auto nested = [](int depth) {
        return QByteArray(depth, '[') + QByteArray(depth, ']');
    };
    // MaxDepth levels still parse and one more fails; a million unclosed brackets must simply fail
    // as well.
    EXPECT_TRUE(TJson::Parse(nested(TJson::MaxDepth)).has_value());
    EXPECT_FALSE(TJson::Parse(nested(TJson::MaxDepth + 1)).has_value());
    EXPECT_FALSE(TJson::Parse(QByteArray(1000000, '[')).has_value());
}

TEST(Json, MalformedUtf8BecomesReplacementCharacter)
{
    // "\xD0\x9A" is one valid letter, "\xFF" is never valid, and the final "\xD0" lacks its second
    // byte, so two replacement characters follow the letter.
    const QByteArray bytes = "{\"name\":\"\xD0\x9A\xFF\xD0\"}";
    const QString text = TJson::DecodeText(bytes);
    const auto value = TJson::Parse(text);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(TJson::ReadText(*value, u"name"), QString::fromUtf8("К\uFFFD\uFFFD"));
}

TEST(Json, SerialiserEscapesOnlyQuoteBackslashSolidusAndNul)
{
    TJsonValue request = TJsonValue::object();
    request["command"] = "Печать";
    // The explicit length of 15 keeps the embedded NUL and the 'h' after it.
    request["text"] = std::string("a\"b\\c/d\ne\tf\x01g\0h", 15);
    // Only the quote, backslash, solidus and NUL are escaped; newline, tab, \x01 and the Cyrillic
    // text are written raw.
    EXPECT_EQ(Compact(request),
              QString::fromUtf8("{\"command\":\"Печать\",\"text\":\"a\\\"b\\\\c\\/d\ne\tf\x01g\\u0000h\"}"));
    // What we write, we read back.
    EXPECT_EQ(*TJson::Parse(TJson::Serialize(request)), request);

    TJsonValue nested = TJsonValue::object();
    nested["a"] = TJsonValue::array({1, TJsonValue::object()});
    nested["b"] = TJsonValue::object();
    // The default style indents two spaces per level and writes empty containers as {} on one
    // line.
    EXPECT_EQ(TJson::Serialize(nested), QStringLiteral("{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": {}\n}"));
}

TEST(Json, DottedKeys)
{
    TJsonValue root = TJsonValue::object();
    // Set creates the missing intermediate objects along the dotted path.
    TJson::Set(root, u"kkt.mode.offline", true);
    TJson::Set(root, u"kkt.mode.name", "x");
    TJson::Set(root, u"plain", 1);
    EXPECT_EQ(Compact(root), QStringLiteral(R"({"kkt":{"mode":{"offline":true,"name":"x"}},"plain":1})"));
    EXPECT_TRUE(TJson::ReadFlag(root, u"kkt.mode.offline"));
    EXPECT_EQ(TJson::Find(root, u"kkt.missing.offline"), nullptr);
    // A path that runs through a number finds nothing, just as one with a missing key does.
    EXPECT_EQ(TJson::Find(root, u"plain.deeper"), nullptr);
    EXPECT_EQ(TJson::ReadInt(root, u"kkt.none", 7), 7);
}

TEST(Json, Conversions)
{
    struct Case { const char *json; QString text; qint64 integer; bool flag; };
    // Integers round halves to even (2.5 to 2, 3.5 to 4, -2.5 to -2); numeric strings are parsed;
    // and 9007199254740993, which is 2^53+1, stays exact instead of passing through a double.
    // Flags are false only for the empty string, 0, false and null.
    const Case cases[] = {
        {R"("abc")", "abc", 0, true},
        {R"("")", "", 0, false},
        {R"("false")", "false", 0, true},
        {R"("-17")", "-17", -17, true},
        {"12", "12", 12, true},
        {"0", "0", 0, false},
        {"2.5", "2.5", 2, true},
        {"3.5", "3.5", 4, true},
        {"-2.5", "-2.5", -2, true},
        {"true", "true", 1, true},
        {"false", "false", 0, false},
        {"null", "null", 0, false},
        {R"({"a":1})", R"({"a":1})", 0, true},
        {"[]", "[]", 0, true},
        {"9007199254740993", "9007199254740993", 9007199254740993LL, true},
    };
    for (const Case &c : cases) {
        const TJsonValue value = *TJson::Parse(QByteArray(c.json));
        EXPECT_EQ(TJson::AsText(value), c.text) << c.json;
        EXPECT_EQ(TJson::AsInt64(value), c.integer) << c.json;
        EXPECT_EQ(TJson::AsFlag(value), c.flag) << c.json;
    }
    // 2^32 overflows int and the unsigned 64-bit maximum overflows qint64, so both throw, as does
    // 1e300; a numeric string that overflows gives 0 instead.
    EXPECT_THROW(TJson::AsInt(*TJson::Parse(QByteArray("4294967296"))), EConvertError);
    EXPECT_THROW(TJson::AsInt64(*TJson::Parse(QByteArray("18446744073709551615"))), EConvertError);
    EXPECT_THROW(TJson::AsInt64(*TJson::Parse(QByteArray("1e300"))), EConvertError);
    EXPECT_EQ(TJson::AsInt(*TJson::Parse(QByteArray(R"("99999999999")"))), 0);
}
