/*
 * Checks TCommonHelper's byte conversions: Windows-1251 text, DOS 866, and a capitals-only
 * seven-bit code for printers. It also covers Russian-to-Latin transliteration, a lenient Base64
 * decoder with its device and MIME forms, Base36, URL escaping, SHA-256 digests and saving bytes
 * to a file. Literals are written in UTF-8 and passed through Ansi to get the 1251 bytes most
 * helpers take, so expectations can be spelt in readable Russian.
 */
#include "common/CommonHelper.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using H = TCommonHelper;

namespace {

// Turns a UTF-8 literal into Windows-1251 bytes using the very helper under test.
QByteArray Ansi(const char *utf8)
{
    return H::TextToWin1251(QString::fromUtf8(utf8));
}

} // namespace

TEST(CommonHelperCodePages, Windows1251BothWays)
{
    EXPECT_EQ(Ansi("Привет Ёё №"), QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2 \xA8\xB8 \xB9"));
    // A character with no 1251 byte becomes a question mark.
    EXPECT_EQ(Ansi("a中"), QByteArray("a?"));
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // All 256 byte values survive decoding to text and encoding back.
    EXPECT_EQ(H::TextToWin1251(H::Win1251ToText(all)), all);
    EXPECT_EQ(H::Win1251ToText("\xC0\xFF\xA8"), QString::fromUtf8("АяЁ"));
}

TEST(CommonHelperCodePages, Dos866AndWindows1251Letters)
{
    // 866: А..п at 0x80..0xAF, р..я at 0xE0..0xEF, Ё at 0xF0 (not converted).
    EXPECT_EQ(H::ASCIItoANSI("\x80\xAF\xE0\xEF\xF0 z"), QByteArray("\xC0\xEF\xF0\xFF\xF0 z"));
    EXPECT_EQ(H::ANSItoASCII("\xC0\xEF\xF0\xFF\xA8 z"), QByteArray("\x80\xAF\xE0\xEF\xA8 z"));
    QByteArray letters;
    for (int b = 0xC0; b <= 0xFF; ++b)
        letters += char(b);
    // The 1251 range 0xC0..0xFF converts to 866 and back unchanged.
    EXPECT_EQ(H::ASCIItoANSI(H::ANSItoASCII(letters)), letters);
}

TEST(CommonHelperCodePages, ShortKoiForCapitalOnlyPrinters)
{
    QByteArray text = Ansi("abz Юа Ч ъ Ё 1");
    // Small Latin letters are raised to capitals, and Russian letters move into 0x60..0x7F, with
    // small letters taking their capitals' codes. Digits, spaces and Ё pass through unchanged.
    H::AnsiToAMC100(text);
    EXPECT_EQ(text, QByteArray("ABZ \x60\x61 \x7E \x7F \xA8 1"));

    QByteArray koi("\x60\x61\x7E\x7F az");
    H::AMC100ToAnsi(koi);
    EXPECT_EQ(koi, Ansi("ЮАЧЪ АЗ")); // small Latin letters read as KOI-7 capitals

    // Because small letters collapse onto capitals, only a text made of capitals is expected to
    // survive the round trip.
    QByteArray capitals = Ansi("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
    const QByteArray original = capitals;
    H::AnsiToAMC100(capitals);
    H::AMC100ToAnsi(capitals);
    EXPECT_EQ(capitals, original);
}

TEST(CommonHelperCodePages, TransliteratesAndFindsRussianLetters)
{
    // Some letters take several Latin letters, such as Щ to Shch, ё to yo and Ж to Zh. Ъ and Ь are
    // dropped, which leaves " Ь-1" as " -1".
    EXPECT_EQ(H::TranslitRus2Lat(Ansi("Щука ёж, Жук! Объявление Ё Ь-1")),
              QByteArray("Shchuka yozh, Zhuk! Obyavlenie Yo -1"));
    EXPECT_EQ(H::TranslitRus2Lat(Ansi("Хоккей цирк")), QByteArray("Khokkey tsirk"));

    EXPECT_FALSE(H::CheckRusSymb("abc 123"));
    // Non-ASCII symbols that are not letters, such as № and €, do not count as Russian.
    EXPECT_FALSE(H::CheckRusSymb(Ansi("№ €")));
    EXPECT_TRUE(H::CheckRusSymb(Ansi("abcё")));
    EXPECT_TRUE(H::CheckRusSymb(Ansi("Я")));
}

TEST(CommonHelperEncodings, LenientBase64Decoder)
{
    struct TCase
    {
        QByteArray Input;
        QByteArray Expected;
    };
    // Whitespace and stray characters such as '*' are skipped, and each group of four characters
    // decodes to three bytes. Nothing after the first padding is read.
    const std::vector<TCase> cases = {
        {"TWFu", "Man"},
        {"TWFu\r\nTWFu", "ManMan"},
        {"T W*F\tu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWFuTWE", "Man"},         // final group of three characters dropped
        {"TQ==TWFu", "M"},          // decoding stops at padding
        {"TWFu=QQQTWFu", "Man"},    // padding this early carries nothing
        {"", ""},
        {"====", ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(H::DecodeBase64(c.Input), c.Expected) << c.Input.toStdString();

    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // For all 256 byte values the encoder agrees with QByteArray::toBase64, and decoding reverses
    // it.
    EXPECT_EQ(H::EncodeBase64(all), all.toBase64());
    EXPECT_EQ(H::DecodeBase64(H::EncodeBase64(all)), all);
}

TEST(CommonHelperEncodings, Base64StreamsAndMime)
{
    QBuffer source;
    source.setData("Man");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // Seeking to 2 shows that the encoder ignores the device's current position. A null device
    // gives an empty result.
    source.seek(2);
    EXPECT_EQ(H::EncodeBase64(&source), QByteArray("TWFu")); // from the start
    EXPECT_EQ(H::EncodeBase64(static_cast<QIODevice *>(nullptr)), QByteArray());

    QBuffer target;
    target.setData("12345");
    ASSERT_TRUE(target.open(QIODevice::ReadWrite));
    target.seek(1);
    // Decoding into a device writes at its current position and overwrites in place: "Ma" replaces
    // "23" from offset 1, leaving "1Ma45". A null target must merely be tolerated.
    H::DecodeBase64("TWE=", &target);
    EXPECT_EQ(target.data(), QByteArray("1Ma45"));
    H::DecodeBase64("TWE=", nullptr);

    // The repeated sentence makes the encoding run past one line. Lines are joined by CRLF, every
    // line but the last must be 76 characters, and the whole must decode back to the same text.
    const QString text = QString::fromUtf8("Съешь же ещё этих мягких французских булок, да выпей чаю. ").repeated(2);
    const QString encoded = H::EncodeBase64Ex(text);
    const QStringList lines = encoded.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 1);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_EQ(H::DecodeBase64Ex(encoded), text);
}

TEST(CommonHelperEncodings, Base36)
{
    constexpr qint64 Max = std::numeric_limits<qint64>::max();
    // 36 is the first two-digit value, and the largest qint64 takes 13 digits. Negatives give an
    // empty string.
    EXPECT_EQ(H::EncodeBase36(0), QStringLiteral("0"));
    EXPECT_EQ(H::EncodeBase36(35), QStringLiteral("Z"));
    EXPECT_EQ(H::EncodeBase36(36), QStringLiteral("10"));
    EXPECT_EQ(H::EncodeBase36(Max), QStringLiteral("1Y2P0IJ32E8E7"));
    EXPECT_EQ(H::EncodeBase36(-1), QString());

    // Digits are read without regard to case. Overflow returns 0, an empty string returns 0, and
    // leading zeros change nothing.
    EXPECT_EQ(H::DecodeBase36("1y2p0ij32e8e7"), Max);
    EXPECT_EQ(H::DecodeBase36("1Y2P0IJ32E8E8"), 0); // overflow
    // In "1-0" the '-' adds nothing but still shifts the 1 up two places: 1·36² = 1296.
    EXPECT_EQ(H::DecodeBase36("1-0"), 1296);        // a foreign character still takes its weight
    EXPECT_EQ(H::DecodeBase36("00000000000000000000Z"), 35);
    EXPECT_EQ(H::DecodeBase36(""), 0);
}

TEST(CommonHelperEncodings, UrlEncoding)
{
    // Unreserved characters, plus ':' and '/', stay as they are, while spaces and query delimiters
    // are escaped. Non-ASCII text is escaped byte by byte from UTF-8 in upper-case hex.
    EXPECT_EQ(H::URLEncode("a b"), QStringLiteral("a%20b"));
    EXPECT_EQ(H::URLEncode("AZaz09-._~:/"), QStringLiteral("AZaz09-._~:/"));
    EXPECT_EQ(H::URLEncode("a+b&c=d?"), QStringLiteral("a%2Bb%26c%3Dd%3F"));
    EXPECT_EQ(H::URLEncode(QString::fromUtf8("Я")), QStringLiteral("%D0%AF"));
}

TEST(CommonHelperEncodings, Sha256Digests)
{
    const QByteArray hex = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    EXPECT_EQ(H::CreateHash("abc"), hex);
    EXPECT_EQ(H::CreateHashAsHexStr("abc"), hex);
    EXPECT_EQ(H::CreateHashAsBinStr("abc"), QByteArray::fromHex(hex));
    // Empty input yields an empty result in all three forms, not the digest of an empty string.
    EXPECT_EQ(H::CreateHash(""), QByteArray());
    EXPECT_EQ(H::CreateHashAsHexStr(""), QByteArray());
    EXPECT_EQ(H::CreateHashAsBinStr(""), QByteArray());
}

TEST(CommonHelperEncodings, SavesBytesToFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.bin");
    // The embedded NUL and the byte after it are written. The shorter second save must then
    // truncate the file rather than overwrite only its start.
    ASSERT_TRUE(H::SaveStrToFile(QByteArray("first\0x", 7), path));
    ASSERT_TRUE(H::SaveStrToFile("2nd", path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("2nd"));
    file.close();
    ASSERT_TRUE(H::SaveStrToFile("", path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    QString error;
    // A missing parent folder makes the save fail and fills the optional error text.
    EXPECT_FALSE(H::SaveStrToFile("x", dir.filePath("missing/out.bin"), &error));
    EXPECT_FALSE(error.isEmpty());
}
