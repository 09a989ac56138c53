/*
 * Encodes binary values as Base64 text with each solidus escaped, decodes such text from a JSON
 * string's contents, finds a string member of the top-level object without parsing the document,
 * and streams a serialized document whose binaries are encoded only as its body is written.
 * TJsonWireText keeps the text with its binaries left out, plus a list of spots. Fill copies text
 * up to the next spot's offset, then encodes that spot's bytes group by group into whatever room
 * the caller gives, holding one encoded group over when the room is under 8 characters.
 * EscapedSize and EncodeEscaped must agree character for character, because Size, taken from the
 * first, must equal what Fill writes with the second.
 */
#include "protocol/JsonBinary.h"

#include "protocol/BulkMemory.h"

#include <array>
#include <cstring>

namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr quint8 NotBase64 = 0xFF;
// The sextet written as '/', the one character Put escapes.
constexpr quint8 SlashValue = 63;

// Reverse lookup built at compile time: each alphabet character maps to its sextet (0 to 63),
// every other byte to NotBase64. The set high bit of 0xFF lets the decoder test four lookups with
// one mask.
constexpr auto Values = [] {
    std::array<quint8, 256> table{};
    table.fill(NotBase64);
    for (quint8 i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(Alphabet[i])] = i;
    return table;
}();

// Writes one sextet's character and returns the next free position: two characters for 63 ("\/"),
// one for any other value.
char *Put(char *out, quint32 value)
{
    if (value == SlashValue)
        *out++ = '\\';
    *out++ = Alphabet[value];
    return out;
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    // OR-ing 0x20 folds 'A' to 'F' onto 'a' to 'f', so both cases share one range test.
    if ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'f')
        return (ch | 0x20) - 'a' + 10;
    return -1;
}

// The next character of a JSON string's text, its escape resolved; -1 for
// an escape that can be no Base64 character (a line break, a quotation
// mark, anything beyond ASCII) or is malformed.
int NextChar(const char *&at, const char *end)
{
    const char ch = *at++;
    if (ch != '\\')
        return static_cast<unsigned char>(ch);
    if (at == end)
        return -1;
    const char kind = *at++;
    if (kind == '/')
        return '/';
    if (kind != 'u' || end - at < 4)
        return -1;
    int code = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexDigit(at[i]);
        if (digit < 0)
            return -1;
        code = code * 16 + digit;
    }
    at += 4;
    return code < 0x80 ? code : -1;
}

// Position just past the closing quote of the string whose opening quote is
// at `at`, or null when it never closes.
const char *SkipString(const char *at, const char *end)
{
    for (++at;;) {
        const auto *quote = static_cast<const char *>(std::memchr(at, '"', std::size_t(end - at)));
        if (!quote)
            return nullptr;
        const char *before = quote;
        // Counts the run of backslashes just before the quote. An odd run means the quote is
        // escaped: in `"a\"b"` the first inner quote has one backslash and the scan goes on, while
        // in `"a\\"` the run of two leaves the quote closing.
        while (before > at && before[-1] == '\\')
            --before;
        at = quote + 1;
        if ((quote - before) % 2 == 0)
            return at;
    }
}

const char *SkipSpace(const char *at, const char *end)
{
    while (at < end && (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n'))
        ++at;
    return at;
}

} // namespace

// Counts the sextets equal to 63 with the same grouping EncodeEscaped uses, each adding one
// backslash to PlainSize. For bytes FF FF FF, all four sextets are 63, giving 4 + 4 = 8, the worst
// case of 8 characters per 3 bytes.
qsizetype TBase64Text::EscapedSize(const uchar *data, qsizetype size)
{
    qsizetype slashes = 0;
    qsizetype at = 0;
    for (; at + 3 <= size; at += 3) {
        const quint32 group = quint32(data[at]) << 16 | quint32(data[at + 1]) << 8 | data[at + 2];
        slashes += ((group >> 18) == SlashValue) + ((group >> 12 & 63) == SlashValue) + ((group >> 6 & 63) == SlashValue)
                   + ((group & 63) == SlashValue);
    }
    // A tail of one byte carries two sextets and a tail of two carries three. Padding '='
    // characters are never escaped, so only the sextets that exist are tested.
    if (at < size) {
        const quint32 group = quint32(data[at]) << 16 | (at + 1 < size ? quint32(data[at + 1]) << 8 : 0);
        slashes += ((group >> 18) == SlashValue) + ((group >> 12 & 63) == SlashValue)
                   + (at + 1 < size && (group >> 6 & 63) == SlashValue);
    }
    return PlainSize(size) + slashes;
}

char *TBase64Text::EncodeEscaped(const uchar *data, qsizetype size, char *out)
{
    qsizetype at = 0;
    for (; at + 3 <= size; at += 3) {
        const quint32 group = quint32(data[at]) << 16 | quint32(data[at + 1]) << 8 | data[at + 2];
        out = Put(out, group >> 18);
        out = Put(out, group >> 12 & 63);
        out = Put(out, group >> 6 & 63);
        out = Put(out, group & 63);
    }
    // One leftover byte gives two characters and "==", two bytes give three characters and "=".
    // The unused low bits of the group are zero.
    if (at < size) {
        const bool two = at + 1 < size;
        const quint32 group = quint32(data[at]) << 16 | (two ? quint32(data[at + 1]) << 8 : 0);
        out = Put(out, group >> 18);
        out = Put(out, group >> 12 & 63);
        if (two)
            out = Put(out, group >> 6 & 63);
        else
            *out++ = '=';
        *out++ = '=';
    }
    return out;
}

bool TBase64Text::DecodeJsonText(std::string_view text, TBytes &out)
{
    const char *at = text.data();
    const char *end = at + text.size();
    // Escapes only lengthen the text: this bounds the size from above.
    out.clear();
    ResizeBulk(out, std::size_t(text.size() / 4 * 3));
    quint8 *put = out.data();
    while (at < end) {
        // Nearly all groups are four characters written as they are.
        if (end - at >= 4) {
            const quint32 a = Values[static_cast<unsigned char>(at[0])], b = Values[static_cast<unsigned char>(at[1])],
                          c = Values[static_cast<unsigned char>(at[2])], d = Values[static_cast<unsigned char>(at[3])];
            // Every valid sextet is below 64, while NotBase64 has bit 0x80 set. A '\\' or '=' in
            // the group therefore sends it to the slow path.
            if (((a | b | c | d) & 0x80) == 0) {
                const quint32 bits = a << 18 | b << 12 | c << 6 | d;
                put[0] = quint8(bits >> 16);
                put[1] = quint8(bits >> 8);
                put[2] = quint8(bits);
                put += 3;
                at += 4;
                continue;
            }
        }
        // A group with an escape in it, or the last one.
        std::array<quint8, 4> values{};
        int count = 0;
        int padding = 0;
        // Reads characters until four are taken, resolving escapes. Once a '=' appears, anything
        // but more '=' fails.
        while (count + padding < 4 && at < end) {
            const int ch = NextChar(at, end);
            if (ch == '=')
                ++padding;
            else if (padding > 0 || ch < 0 || Values[static_cast<unsigned char>(ch)] == NotBase64)
                return false;
            else
                values[std::size_t(count++)] = Values[static_cast<unsigned char>(ch)];
        }
        const quint32 bits = quint32(values[0]) << 18 | quint32(values[1]) << 12 | quint32(values[2]) << 6 | values[3];
        if (count == 4) {
            *put++ = quint8(bits >> 16);
            *put++ = quint8(bits >> 8);
            *put++ = quint8(bits);
            continue;
        }
        // The last group: two or three characters padded to four, nothing
        // after it, and no bits set beyond the bytes they carry.
        if (count < 2 || count + padding != 4 || at != end || (bits & (count == 2 ? 0xFFFFu : 0xFFu)) != 0)
            return false;
        *put++ = quint8(bits >> 16);
        if (count == 3)
            *put++ = quint8(bits >> 8);
    }
    out.resize(std::size_t(put - out.data()));
    return true;
}

// Depth is counted over every '{' and '[' outside strings. A string at depth 1 followed by ':' is
// a member name. The name is compared with `name` as it is written in the text, escapes
// unresolved. Reaching depth 0 again ends the object, and the search fails.
std::string_view FindTopLevelString(QByteArrayView json, std::string_view name)
{
    const char *at = json.data();
    const char *end = at + json.size();
    at = SkipSpace(at, end);
    if (at == end || *at != '{')
        return {};
    int depth = 0;
    while (at < end) {
        const char ch = *at;
        if (ch == '"') {
            const char *start = at;
            at = SkipString(at, end);
            if (!at)
                return {};
            if (depth != 1)
                continue;
            const char *colon = SkipSpace(at, end);
            if (colon == end || *colon != ':')
                continue;
            // A member name: the one looked for with a string value.
            const char *value = SkipSpace(colon + 1, end);
            // A member with another name, or whose value is not a string, is passed. Scanning
            // resumes just after the colon, so a nested value still moves the depth.
            if (std::string_view(start + 1, std::size_t(at - start - 2)) != name || value == end || *value != '"') {
                at = colon + 1;
                continue;
            }
            const char *close = SkipString(value, end);
            if (!close)
                return {};
            return std::string_view(value + 1, std::size_t(close - value - 2));
        }
        if (ch == '{' || ch == '[')
            ++depth;
        else if ((ch == '}' || ch == ']') && --depth == 0)
            return {};
        ++at;
    }
    return {};
}

// FSpots is declared before FText and so exists when SerializeLeavingBinaries fills it. FSize
// starts as the text length and gains the escaped length of each spot's bytes.
TJsonWireText::TJsonWireText(const TJsonValue &value, TJsonStyle style)
    : FText(TJson::SerializeLeavingBinaries(value, style, FSpots))
    , FSize(qsizetype(FText.size()))
{
    for (const TJsonBinarySpot &spot : FSpots)
        FSize += TBase64Text::EscapedSize(reinterpret_cast<const uchar *>(spot.Bytes.data()), spot.Bytes.size());
}

// Order of output: any held characters first, then text up to the next spot's offset At, then that
// spot's bytes, repeating until the last spot. After that, the text runs to its end. Each call
// resumes from FHeldAt, FTextAt, FSpot and FBinaryAt.
qsizetype TJsonWireText::Fill(char *out, qsizetype capacity)
{
    char *put = out;
    char *const end = out + capacity;
    while (put < end) {
        if (FHeldAt < FHeld.size()) {
            const std::size_t part = std::min<std::size_t>(FHeld.size() - FHeldAt, std::size_t(end - put));
            std::memcpy(put, FHeld.data() + FHeldAt, part);
            put += part;
            FHeldAt += part;
            continue;
        }
        const std::size_t textEnd = FSpot < FSpots.size() ? FSpots[FSpot].At : FText.size();
        if (FTextAt < textEnd) {
            const std::size_t part = std::min<std::size_t>(textEnd - FTextAt, std::size_t(end - put));
            std::memcpy(put, FText.data() + FTextAt, part);
            put += part;
            FTextAt += part;
            continue;
        }
        if (FSpot == FSpots.size())
            break;
        const auto *bytes = reinterpret_cast<const uchar *>(FSpots[FSpot].Bytes.data());
        const qsizetype left = FSpots[FSpot].Bytes.size() - FBinaryAt;
        // At worst every character is an escaped solidus: 8 per 3 bytes.
        qsizetype take = std::min<qsizetype>(left, (end - put) / 8 * 3);
        if (left < 3 && end - put >= 8)
            take = left;
        if (take > 0) {
            put = TBase64Text::EncodeEscaped(bytes + FBinaryAt, take, put);
        } else if (left > 0) {
            // Too little room for a whole group: it waits in FHeld.
            take = std::min<qsizetype>(left, 3);
            FHeld.resize(8);
            FHeld.resize(std::size_t(TBase64Text::EncodeEscaped(bytes + FBinaryAt, take, FHeld.data()) - FHeld.data()));
            FHeldAt = 0;
        }
        FBinaryAt += take;
        // Moves to the next spot once its bytes are all encoded, whether written directly or held.
        if (FBinaryAt == FSpots[FSpot].Bytes.size()) {
            ++FSpot;
            FBinaryAt = 0;
        }
    }
    return put - out;
}
