/*
 * Tests how binary data travels as JSON text. TBase64Text must encode bytes exactly as the JSON
 * writer writes their Base64 string, decode every escaped spelling of the same value, and refuse
 * anything that is not exact Base64. TJson::Parse must turn a long top-level "Data" string into a
 * binary value that still reads as text and serialises back unchanged, while every other case
 * stays a string. TJsonWireText must produce the serialised text through pieces of any size. The
 * helpers build seeded random bytes and the escaped text the writer would make from them.
 */
#include "protocol/JsonBinary.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// The seed fixes the bytes, so every run tests the same input; each byte keeps the low 8 bits of a
// 32-bit draw.
QByteArray RandomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(seed);
    for (char &byte : bytes)
        byte = char(random.generate());
    return bytes;
}

// The protocol's text of the bytes as the JSON writer makes it from a string.
std::string EscapedText(const QByteArray &bytes)
{
    std::string quoted;
    TJson::AppendQuoted(quoted, bytes.toBase64().toStdString());
    // AppendQuoted adds the surrounding quotes, so dropping the first and last character leaves
    // only the escaped Base64, where each '/' is written as "\/".
    return quoted.substr(1, quoted.size() - 2);
}

std::vector<std::uint8_t> Bytes(const QByteArray &bytes)
{
    return {bytes.cbegin(), bytes.cend()};
}

TJsonValue::binary_t Binary(const QByteArray &bytes)
{
    return TJsonValue::binary_t(Bytes(bytes));
}

QByteArray LongAnswer(const std::string &data)
{
    // Members come both before and after "Data", and a nested tail follows it, so parsing must
    // carry on correctly after the long string.
    return QByteArray::fromStdString(R"({"result":0,"description":"","Data":")" + data + R"(","tail":{"a":[1]}})");
}

} // namespace

TEST(Base64TextTest, EncodesAndDecodesAsTheJsonWriterWritesAString)
{
    // The sizes cover the empty input, each remainder of size modulo 3 and a long input.
    for (const qsizetype size : {0, 1, 2, 3, 4, 5, 63, 64, 65, 3000}) {
        const QByteArray bytes = RandomBytes(size, quint32(size) + 1);
        const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
        const std::string expected = EscapedText(bytes);
        // Base64 of n bytes has 4*ceil(n/3) characters, and escaping '/' as "\/" can at most
        // double that, so 8*(n+2)/3 plus 8 spare always fits; for n=1 that is 16 against a worst
        // case of 8.
        std::string encoded(std::size_t(8 * (size + 2) / 3 + 8), '\0');
        // EncodeEscaped returns the pointer just past the last character it wrote, so the
        // difference is the text length.
        encoded.resize(std::size_t(TBase64Text::EncodeEscaped(data, size, encoded.data()) - encoded.data()));
        EXPECT_EQ(encoded, expected) << size;
        // EscapedSize must predict that length exactly without writing anything.
        EXPECT_EQ(TBase64Text::EscapedSize(data, size), qsizetype(expected.size())) << size;
        TJsonValue::binary_t decoded;
        ASSERT_TRUE(TBase64Text::DecodeJsonText(expected, decoded)) << size;
        EXPECT_EQ(decoded, Binary(bytes)) << size;
    }
}

TEST(Base64TextTest, DecodesEverySpellingOfTheSameValue)
{
    // "ABC\xFF" and "ABC\xFF\xFF\xFF\xFF": solidus escaped or not, letters and
    // padding as \u escapes, in the middle of a group or at its end.
    const std::pair<const char *, QByteArray> cases[] = {
        {"QUJD/w==", "ABC\xFF"},
        {"QUJD\\/w==", "ABC\xFF"},
        {"\\u0051UJD/w\\u003d=", "ABC\xFF"},
        {"QUJD\\u002fw==", "ABC\xFF"},
        {"QUJD////////", "ABC\xFF\xFF\xFF\xFF\xFF\xFF"},
        {"QUJD\\/\\/\\/\\/////", "ABC\xFF\xFF\xFF\xFF\xFF\xFF"},
    };
    for (const auto &[text, bytes] : cases) {
        TJsonValue::binary_t decoded;
        // DecodeJsonText takes the text as it stands between the quotes and undoes the JSON
        // escapes itself.
        ASSERT_TRUE(TBase64Text::DecodeJsonText(text, decoded)) << text;
        EXPECT_EQ(decoded, Binary(bytes)) << text;
    }
}

TEST(Base64TextTest, RefusesWhatIsNoExactBase64)
{
    TJsonValue::binary_t decoded;
    // "QR==" leaves nonzero bits after its one byte (R is 17, and 17&15 is 1); the rest put
    // padding in the middle or first, omit it, use escapes that are no Base64 character, or cut an
    // escape short.
    for (const char *text : {"QR==", "QUI=QUJD", "QQ", "QUJD\\n", "QUJD\\nQUJD", "QU J", "QUJ==", "=AAA", "QUJD\\",
                             "QUJD\\u00", "QUJD\\u0441AAA", "QUJD\\x41AA", "QQ=\\u003dA"})
        EXPECT_FALSE(TBase64Text::DecodeJsonText(text, decoded)) << text;
}

TEST(JsonLongDataTest, ATopLevelDataMemberIsDecodedOnceAndWritesBackTheSame)
{
    // A string holding exactly TJson::LongDataSize bytes is long enough for the conversion, while
    // the short "QUJD" below stays text.
    const QByteArray bytes = RandomBytes(TJson::LongDataSize, 7);
    const QByteArray text = LongAnswer(EscapedText(bytes));
    const std::optional<TJsonValue> answer = TJson::Parse(text);
    ASSERT_TRUE(answer);
    const TJsonValue &data = answer->at("Data");
    ASSERT_TRUE(data.is_binary());
    EXPECT_EQ(data.get_binary(), Binary(bytes));
    // AsText and TextLength give the unescaped Base64, so code that reads "Data" as text still
    // works.
    EXPECT_EQ(TJson::AsText(data), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(TJson::TextLength(data), bytes.toBase64().size());
    EXPECT_EQ(TJson::SerializeUtf8(*answer, TJsonStyle::Compact), text.toStdString());
    EXPECT_EQ(answer->at("tail").at("a").at(0), 1);
}

TEST(JsonLongDataTest, AnythingElseStaysText)
{
    const std::string good = EscapedText(RandomBytes(TJson::LongDataSize, 8));
    // A "\n" after 64 characters keeps the JSON valid but makes the text no exact Base64.
    const std::string broken = good.substr(0, 64) + "\\n" + good.substr(64);
    const std::pair<std::string, const char *> cases[] = {
        {R"({"Data":"QUJD"})", "/Data"},                            // short
        {R"({"Data":")" + broken + R"("})", "/Data"},              // a line break: no exact Base64
        {R"({"x":{"Data":")" + good + R"("}})", "/x/Data"},        // nested
        {R"({"Data":")" + good + R"(","Data":"QUJD"})", "/Data"}, // a later "Data" takes the place
    };
    for (const auto &[text, pointer] : cases) {
        const std::optional<TJsonValue> parsed = TJson::Parse(QByteArray::fromStdString(text));
        ASSERT_TRUE(parsed) << pointer;
        const TJsonValue &data = parsed->at(TJsonValue::json_pointer(pointer));
        EXPECT_TRUE(data.is_string()) << text.substr(0, 30);
        // Each value must equal what a plain parse of the same text gives, so the conversion
        // leaves no trace.
        EXPECT_EQ(data, TJsonValue::parse(text).at(TJsonValue::json_pointer(pointer))) << text.substr(0, 30);
    }
}

TEST(JsonWireTextTest, PiecesOfAnySizeMakeTheSerialisedText)
{
    TJsonValue request = {{"command", "WriteFile"}, {"Path", "/ext/a.bin"}};
    // The empty value and the two-byte tail cover zero groups and a group with one padding
    // character.
    request["Data"] = TJsonValue::binary(Bytes(RandomBytes(100, 9)));
    request["Empty"] = TJsonValue::binary({});
    request["Tail"] = TJsonValue::binary(Bytes(RandomBytes(2, 10)));
    const std::string expected = TJson::SerializeUtf8(request);
    // Piece sizes run from one character to more than the whole text, so pieces split escapes and
    // Base64 groups at every position.
    for (const qsizetype piece : {1, 7, 8, 9, 64, 4096}) {
        TJsonWireText wire(request, TJsonStyle::Indented);
        // The expected text uses the default style, so this also checks that the default is
        // Indented.
        EXPECT_EQ(wire.Size(), qsizetype(expected.size()));
        std::string written;
        std::string buffer(std::size_t(piece), '\0');
        // Fill returns how many characters it wrote, and 0 ends the text.
        for (qsizetype n; (n = wire.Fill(buffer.data(), piece)) > 0;)
            written.append(buffer, 0, std::size_t(n));
        EXPECT_EQ(written, expected) << piece;
    }
}
