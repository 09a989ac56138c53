// Windows-1251, code page 866 and KOI-7 N2 conversions on 8-bit strings.
#include "common/CommonHelper.h"

#include <algorithm>
#include <array>

namespace {

// Windows-1251, bytes 0x80..0xFF. 0x98 has no character and stands for itself.
constexpr std::array<char16_t, 128> Win1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr unsigned char Win1251CapitalA = 0xC0; // А..Я, then а..я at 0xE0
constexpr unsigned char Win1251CapitalYo = 0xA8;
constexpr unsigned char Win1251SmallYo = 0xB8;

// KOI-7 N2 (capitals only), codes 0x60..0x7F.
const QString &Koi7Letters()
{
    static const QString letters = QStringLiteral("ЮАБЦДЕФГХИЙКЛМНОПЯРСТУЖВЬЫЗШЭЩЧЪ");
    return letters;
}

// Latin spelling of А..Я in alphabetical (and Windows-1251) order.
constexpr std::array<const char *, 32> LatinSpelling = {
    "a", "b", "v", "g", "d", "e", "zh", "z", "i", "y", "k", "l", "m", "n", "o", "p",
    "r", "s", "t", "u", "f", "kh", "ts", "ch", "sh", "shch", "", "y", "", "e", "yu", "ya",
};

// Every byte from 0xC0 up is one of the 64 letters, so one comparison plus the two Yo bytes covers
// the whole alphabet; CheckRusSymb and TranslitRus2Lat both rely on this test.
bool IsWin1251RussianLetter(unsigned char c)
{
    return c >= Win1251CapitalA || c == Win1251CapitalYo || c == Win1251SmallYo;
}

} // namespace

// Bytes below 0x80 keep their value as code units, and each higher byte is looked up in
// Win1251High at c - 0x80. Every byte therefore yields exactly one QChar, and the text has as many
// characters as the input has bytes.
QString TCommonHelper::Win1251ToText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        text += QChar(c < 0x80 ? char16_t(c) : Win1251High[c - 0x80]);
    }
    return text;
}

// Each non-ASCII code unit is searched linearly in Win1251High, and its index becomes the byte
// 0x80 + index. A character outside the BMP arrives as two surrogate units and turns into two '?'
// bytes.
QByteArray TCommonHelper::TextToWin1251(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            bytes += char(u);
            continue;
        }
        const auto found = std::find(Win1251High.begin(), Win1251High.end(), u);
        bytes += found == Win1251High.end() ? '?' : char(0x80 + (found - Win1251High.begin()));
    }
    return bytes;
}

// Shifts the letter blocks of code page 866 onto Windows-1251: 0x80..0xAF move up by 0x40 (0x80
// becomes 0xC0), and 0xE0..0xEF move up by 0x10 (0xE0 becomes 0xF0). Every other byte, the 866
// pseudographics included, is copied unchanged.
QByteArray TCommonHelper::ASCIItoANSI(const QByteArray &S)
{
    QByteArray result = S;
    for (char &byte : result) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x80 && c <= 0xAF)
            byte = char(c + 0x40);
        else if (c >= 0xE0 && c <= 0xEF)
            byte = char(c + 0x10);
    }
    return result;
}

// The inverse shift of ASCIItoANSI: 0xC0..0xEF move down by 0x40 and 0xF0..0xFF move down by 0x10,
// so 0xF0 becomes 0xE0. Bytes below 0xC0 stay as they are.
QByteArray TCommonHelper::ANSItoASCII(const QByteArray &S)
{
    QByteArray result = S;
    for (char &byte : result) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0xC0 && c <= 0xEF)
            byte = char(c - 0x40);
        else if (c >= 0xF0)
            byte = char(c - 0x10);
    }
    return result;
}

// Upper-cases Latin letters and maps each Windows-1251 letter to its KOI-7 N2 capital, so the
// small and capital forms of a letter give the same code.
void TCommonHelper::AnsiToAMC100(QByteArray &s)
{
    for (char &byte : s) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 'a' && c <= 'z') {
            byte = char(c - 'a' + 'A');
        } else if (c >= Win1251CapitalA) {
            // (c - 0xC0) % 32 folds small letters onto capitals. For byte 0xE1 this gives 1, so
            // the capital is 0x0411; it sits at index 2 in Koi7Letters, and the byte becomes 0x62.
            const QChar capital(char16_t(0x0410 + ((c - Win1251CapitalA) % 32)));
            byte = char(0x60 + Koi7Letters().indexOf(capital));
        }
    }
}

// Every byte from 0x60 to 0x7F is read as a KOI-7 N2 capital and turned into the matching
// Windows-1251 capital. The Latin characters in that range are converted the same way, and small
// Russian letters cannot come back.
void TCommonHelper::AMC100ToAnsi(QByteArray &s)
{
    for (char &byte : s) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x60 && c <= 0x7F)
            byte = char(Win1251CapitalA + (Koi7Letters()[c - 0x60].unicode() - 0x0410));
    }
}

QByteArray TCommonHelper::TranslitRus2Lat(const QByteArray &Str)
{
    QByteArray result;
    result.reserve(Str.size());
    for (const char byte : Str) {
        const auto c = static_cast<unsigned char>(byte);
        if (!IsWin1251RussianLetter(c)) {
            result += byte;
            continue;
        }
        // Capitals are Yo and 0xC0..0xDF. Only the first Latin letter is raised: 0xD8 gives
        // LatinSpelling[24] = "sh", which then becomes "Sh".
        const bool capital = c == Win1251CapitalYo || (c >= Win1251CapitalA && c < Win1251CapitalA + 32);
        QByteArray latin = (c == Win1251CapitalYo || c == Win1251SmallYo)
                               ? QByteArray("yo")
                               : QByteArray(LatinSpelling[(c - Win1251CapitalA) % 32]);
        // The empty spellings of the hard and soft signs leave nothing to raise, so those letters
        // simply vanish from the result.
        if (capital && !latin.isEmpty())
            latin[0] = char(latin[0] - 'a' + 'A');
        result += latin;
    }
    return result;
}

// True as soon as one byte is a Russian letter; an empty array gives false.
bool TCommonHelper::CheckRusSymb(const QByteArray &Str)
{
    return std::any_of(Str.begin(), Str.end(),
                       [](char byte) { return IsWin1251RussianLetter(static_cast<unsigned char>(byte)); });
}
