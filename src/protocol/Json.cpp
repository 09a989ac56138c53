/*
 * Turns register answers into ordered JSON documents and turns documents back into protocol text.
 * Parsing runs the library's SAX parser into a builder that caps nesting. Input that fails is
 * retried after raw control characters inside strings are escaped. A long top-level "Data" member
 * is decoded from Base64 straight into a binary value. Writing uses the protocol's own escaping
 * and either writes binary values inline as escaped Base64 or records where each belongs.
 * Dotted-key lookup and the text, integer and flag conversions are built on these and read members
 * of parsed answers.
 */
#include "protocol/Json.h"

#include "common/ByName.h"
#include "protocol/JsonBinary.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds the document from parser events, refusing input nested deeper than
// TJson::MaxDepth so hostile text cannot make later recursion blow the stack.
//
// An object's members are gathered apart and moved into the object only when
// it closes, at its final size: an object's member vector holds constant
// keys, so growing it would copy every member built so far, deep.
class TDomBuilder
{
public:
    // Only a reference is kept. The builder writes into root when a top-level value completes (Add
    // at depth 0), so root must outlive the parse.
    explicit TDomBuilder(TJsonValue &root) : FRoot(root) {}

    // Each scalar event becomes one value placed by Add; returning true lets the parser go on.
    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(TJsonValue::number_integer_t value) { return Add(value); }
    bool number_unsigned(TJsonValue::number_unsigned_t value) { return Add(value); }
    // The number's source text is dropped; only the double is stored.
    bool number_float(TJsonValue::number_float_t value, const TJsonValue::string_t &) { return Add(value); }
    bool string(TJsonValue::string_t &value) { return Add(std::move(value)); }
    // Returning false stops the parse with a failure.
    bool binary(TJsonValue::binary_t &) { return false; }

    bool start_object(std::size_t) { return Open(true); }
    bool key(TJsonValue::string_t &name)
    {
        // The name waits in the innermost open level until its value arrives; Add then moves both
        // out together. Key events come only inside an object, so FDepth is at least 1 here.
        FLevels[FDepth - 1].Key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }

    // Any lexer or syntax error ends the parse with false, so Parse returns nothing rather than
    // throwing.
    template<typename Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &)
    {
        return false;
    }

private:
    // One entry per open container. Members collects an object's pairs and Array an array's
    // elements, and Key holds the name waiting for its value.
    struct TLevel
    {
        bool IsObject = false;
        std::string Key;
        std::vector<std::pair<std::string, TJsonValue>> Members;
        TJsonValue Array;
    };

    // At depth 0 the value is the whole document. Otherwise it joins the innermost open container,
    // and an object takes the pending key, whose moved-from string the next key event overwrites.
    bool Add(TJsonValue &&value)
    {
        if (FDepth == 0) {
            FRoot = std::move(value);
            return true;
        }
        TLevel &level = FLevels[FDepth - 1];
        if (level.IsObject)
            level.Members.emplace_back(std::move(level.Key), std::move(value));
        else
            level.Array.push_back(std::move(value));
        return true;
    }

    // With MaxDepth 256 the 257th nested container fails the parse. A slot left by an earlier
    // container is reused: in "[[1],[2]]" both inner arrays use slot 1.
    bool Open(bool isObject)
    {
        if (FDepth >= TJson::MaxDepth)
            return false;
        if (FLevels.size() == FDepth)
            FLevels.emplace_back();
        TLevel &level = FLevels[FDepth++];
        level.IsObject = isObject;
        // Reused slots may still hold moved-from leftovers. Resetting them also makes "[]" close
        // as an empty array rather than null.
        level.Members.clear();
        level.Array = TJsonValue::array();
        return true;
    }

    // Pops the innermost level and hands the finished container to Add, which places it in the
    // level below or in the root.
    bool Close()
    {
        // The parser only reports an end after a matching start, so FDepth is positive here.
        TLevel &level = FLevels[--FDepth];
        if (!level.IsObject)
            return Add(std::move(level.Array));
        TJsonValue object = TJsonValue::object();
        auto &members = object.get_ref<TJsonValue::object_t &>();
        members.reserve(level.Members.size());
        // Example: {"a":1,"b":2,"a":3} becomes {"a":3,"b":2}.
        for (auto &[name, value] : level.Members) {
            // A repeated name keeps its first place and takes the last value.
            const auto existing = members.find(name);
            if (existing != members.end())
                existing->second = std::move(value);
            else
                members.emplace_back(std::move(name), std::move(value));
        }
        return Add(std::move(object));
    }

    TJsonValue &FRoot;
    // FLevels may be longer than FDepth; entries past FDepth are idle slots waiting for reuse.
    std::vector<TLevel> FLevels; // kept across levels so their buffers are reused
    std::size_t FDepth = 0;
};

// The register (and our own serialiser) may put raw control characters inside
// strings; the parser only accepts them escaped.
std::string EscapeRawControlCharacters(const QByteArray &utf8)
{
    // inString and escaped follow the text so that an escaped quote such as \" does not end a
    // string. Bytes outside strings and bytes 0x80 and above pass unchanged, so whitespace and
    // UTF-8 sequences survive.
    std::string out;
    out.reserve(static_cast<std::size_t>(utf8.size()));
    bool inString = false;
    bool escaped = false;
    static const char hex[] = "0123456789abcdef";
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (ch == '\\') {
                escaped = true;
            } else if (ch == '"') {
                inString = false;
            } else if (byte < 0x20) {
                out += "\\u00";
                out += hex[byte >> 4];
                out += hex[byte & 0x0F];
                // Skips the append below so the raw byte is not written as well.
                continue;
            }
        } else if (ch == '"') {
            inString = true;
        }
        out += ch;
    }
    return out;
}

// The four characters the protocol escapes.
std::string_view EscapeOf(char ch)
{
    // Only AppendQuoted calls this, and only for characters marked in its NeedsEscape table, so
    // the default branch is reached only by NUL.
    switch (ch) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '/': return "\\/";
    default: return "\\u0000";
    }
}

// 24 characters hold any 64-bit integer: at most 20 digits unsigned, or 19 digits and a sign.
// to_chars writes no terminator and returns the end of the digits.
template<typename Integer>
void AppendInteger(std::string &out, Integer value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    out.append(digits, end);
}

// A newline and two spaces per level; level 2 gives a newline and four spaces. Compact output gets
// nothing.
void AppendIndent(std::string &out, bool indented, int level)
{
    if (!indented)
        return;
    out += '\n';
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

// How a serialisation writes: indented or not, members masked or not,
// binary values written out or left to the caller.
struct TWriteStyle
{
    TByName ByName = TByName();
    bool Indented = false;
    // Null writes every member as it is.
    TJsonMemberMask Mask = nullptr;
    // Null writes binaries inline; otherwise they are left out and their places are recorded here.
    std::vector<TJsonBinarySpot> *Spots = nullptr;
};

// With Spots, At is the offset just after the opening quote, in this text before anything is
// inserted, so the caller places the Base64 between the two quotes written here. Without Spots the
// string grows by exactly EscapedSize and the encoder writes straight into its buffer.
void AppendBinary(std::string &out, const TJsonValue::binary_t &value, const TWriteStyle &style)
{
    const QByteArrayView bytes = TJsonContents::Of(value);
    out += '"';
    if (style.Spots) {
        style.Spots->push_back({out.size(), bytes});
    } else {
        const auto *data = reinterpret_cast<const uchar *>(bytes.data());
        const std::size_t at = out.size();
        out.resize(at + std::size_t(TBase64Text::EscapedSize(data, bytes.size())));
        TBase64Text::EncodeEscaped(data, bytes.size(), out.data() + at);
    }
    out += '"';
}

// Recursion follows the document's depth, which parsing caps at MaxDepth. Compact output of
// {"a":1} is {"a":1}; indented output puts "a": 1 on its own line two spaces in.
void AppendValue(std::string &out, const TJsonValue &value, const TWriteStyle &style, int level)
{
    const bool indented = style.Indented;
    const TJsonMemberMask mask = style.Mask;
    switch (value.type()) {
    case TJsonValue::value_t::object: {
        // Empty containers stay {} or [] on one line, even when indented.
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto &[name, member] : value.get_ref<const TJsonValue::object_t &>()) {
            if (!first)
                out += ',';
            first = false;
            AppendIndent(out, indented, level + 1);
            TJson::AppendQuoted(out, name);
            out += indented ? ": " : ":";
            // A fresh replacement is made for each member. When the mask fills it, that value is
            // written with the same style, so the mask also applies inside it.
            if (TJsonValue replacement; mask && mask(name, member, replacement))
                AppendValue(out, replacement, style, level + 1);
            else
                AppendValue(out, member, style, level + 1);
        }
        AppendIndent(out, indented, level);
        out += '}';
        return;
    }
    case TJsonValue::value_t::array: {
        if (value.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const TJsonValue &element : value.get_ref<const TJsonValue::array_t &>()) {
            if (!first)
                out += ',';
            first = false;
            AppendIndent(out, indented, level + 1);
            AppendValue(out, element, style, level + 1);
        }
        AppendIndent(out, indented, level);
        out += ']';
        return;
    }
    case TJsonValue::value_t::string:
        TJson::AppendQuoted(out, value.get_ref<const std::string &>());
        return;
    case TJsonValue::value_t::number_integer:
        AppendInteger(out, value.get<TJsonValue::number_integer_t>());
        return;
    case TJsonValue::value_t::number_unsigned:
        AppendInteger(out, value.get<TJsonValue::number_unsigned_t>());
        return;
    case TJsonValue::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case TJsonValue::value_t::null:
        out += "null";
        return;
    case TJsonValue::value_t::binary:
        AppendBinary(out, value.get_binary(), style);
        return;
    default:
        // Doubles: the library's text is the shortest round trip.
        out += value.dump();
        return;
    }
}

// nearbyint uses the current rounding mode, which by default gives 2.5 → 2 and 3.5 → 4. -2^63 is
// exact and fits in qint64, but anything from 2^63 upward does not. NaN and infinities fail the
// finite test and throw.
qint64 RoundHalfToEven(double value)
{
    const double rounded = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw EConvertError("Число " + TJsonValue(value).dump() + " вне допустимого диапазона");
    return static_cast<qint64>(rounded);
}

} // namespace

namespace {

// Marks a binary value that refers to contents held elsewhere.
constexpr std::uint64_t ReferredSubtype = 0x5A7E;

// A pointer and size of this process, copied byte for byte into the binary value's storage.
struct TReferred
{
    const char *Data;
    qsizetype Size;
};

} // namespace

// The value holds no copy of the contents, and copying the value copies only the pointer. The
// bytes must stay alive and unchanged while any copy exists.
TJsonValue TJsonContents::Refer(QByteArrayView bytes)
{
    const TReferred referred{bytes.data(), bytes.size()};
    TJsonValue::binary_t::container_type where(sizeof referred);
    std::memcpy(where.data(), &referred, sizeof referred);
    return TJsonValue::binary(std::move(where), ReferredSubtype);
}

// A referred value is recognised by both its subtype and its exact size. Any other binary yields
// its own stored bytes.
QByteArrayView TJsonContents::Of(const TJsonValue::binary_t &value)
{
    if (value.has_subtype() && value.subtype() == ReferredSubtype && value.size() == sizeof(TReferred)) {
        TReferred referred;
        std::memcpy(&referred, value.data(), sizeof referred);
        return {referred.Data, referred.Size};
    }
    return {reinterpret_cast<const char *>(value.data()), qsizetype(value.size())};
}

QString TJson::DecodeText(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8);
}

// Converts to UTF-8 and takes the byte path.
std::optional<TJsonValue> TJson::Parse(const QString &text)
{
    return Parse(text.toUtf8());
}

// strict=false lets the parser stop after the first complete value, so trailing text is ignored.
// sax_parse returns false when the lexer or the builder refuses.
template<typename Iterator>
std::optional<TJsonValue> ParseRange(Iterator begin, Iterator end)
{
    TJsonValue result;
    TDomBuilder builder(result);
    if (!TJsonValue::sax_parse(begin, end, &builder, TJsonValue::input_format_t::json, /*strict*/ false))
        return std::nullopt;
    return result;
}

namespace {

// The document with its long "Data" member decoded straight from the text
// into a binary value; only the short rest of the text is parsed. Nothing
// when the member is missing or its value is not padded Base64.
std::optional<TJsonValue> ParseWithLongData(const QByteArray &utf8)
{
    // The view points into utf8's buffer at the string's contents between its quotes. Example:
    // {"Data":"QUJD…","X":1} is parsed as {"Data":"","X":1}, and the "" is then replaced with the
    // decoded bytes.
    static constexpr std::string_view DataKey = "Data";
    const std::string_view text = FindTopLevelString(utf8, DataKey);
    // Any string shorter than LongDataSize (64 KiB), including an empty view, leaves the input to
    // the usual parse.
    if (qsizetype(text.size()) < TJson::LongDataSize)
        return std::nullopt;
    TJsonValue::binary_t bytes;
    if (!TBase64Text::DecodeJsonText(text, bytes))
        return std::nullopt;
    const std::size_t start = std::size_t(text.data() - utf8.constData());
    std::string rest(utf8.constData(), start);
    rest.append(utf8.constData() + start + text.size(), std::size_t(utf8.size()) - start - text.size());
    // fromRawData does not copy, so rest must stay alive until the nested Parse returns, which it
    // does here.
    std::optional<TJsonValue> document = TJson::Parse(QByteArray::fromRawData(rest.data(), qsizetype(rest.size())));
    // A repeated "Data" later on has taken the place: read the usual way.
    const auto member = document && document->is_object() ? document->find(DataKey) : TJsonValue::iterator();
    // Comparing with "" also rejects a member that is no longer a string, which sends the input to
    // the usual parse.
    if (!document || !document->is_object() || member == document->end() || *member != "")
        return std::nullopt;
    *member = TJsonValue::binary(std::move(bytes));
    return document;
}

} // namespace

// Tried in order: the long-Data shortcut, the bytes as they are, then the escaped copy. Input
// refused for nesting deeper than MaxDepth fails both passes.
std::optional<TJsonValue> TJson::Parse(const QByteArray &utf8)
{
    if (utf8.size() >= LongDataSize)
        if (auto document = ParseWithLongData(utf8))
            return document;
    // Most input parses straight from the bytes. The lexer refuses raw
    // control characters inside strings, so only input that fails takes the
    // pass that escapes them.
    if (auto direct = ParseRange(utf8.cbegin(), utf8.cend()))
        return direct;
    const std::string input = EscapeRawControlCharacters(utf8);
    return ParseRange(input.cbegin(), input.cend());
}

void TJson::AppendQuoted(std::string &out, std::string_view text)
{
    static constexpr auto NeedsEscape = [] {
        std::array<bool, 256> table{};
        for (const unsigned char ch : {'"', '\\', '/', '\0'})
            table[ch] = true;
        return table;
    }();
    out += '"';
    // Runs of characters that need no escape are appended at once.
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (!NeedsEscape[static_cast<unsigned char>(ch)])
            continue;
        out.append(text, runStart, i - runStart);
        out += EscapeOf(ch);
        runStart = i + 1;
    }
    // Writes the characters after the last escape; for text with no escapes this is all of it.
    out.append(text, runStart);
    out += '"';
}

// No Spots are given, so binary values are written inline.
std::string TJson::SerializeUtf8(const TJsonValue &value, TJsonStyle style, TJsonMemberMask mask)
{
    std::string out;
    AppendValue(out, value, {.Indented = style == TJsonStyle::Indented, .Mask = mask}, 0);
    return out;
}

// Spots are appended to and never cleared, so entries already in the vector stay. No mask applies
// here.
std::string TJson::SerializeLeavingBinaries(const TJsonValue &value, TJsonStyle style,
                                            std::vector<TJsonBinarySpot> &spots)
{
    std::string out;
    AppendValue(out, value, {.Indented = style == TJsonStyle::Indented, .Spots = &spots}, 0);
    return out;
}

QString TJson::Serialize(const TJsonValue &value, TJsonStyle style)
{
    return QString::fromStdString(SerializeUtf8(value, style));
}

// The ASCII fast path copies code units one by one. At the first character of 0x80 or above, the
// whole key is converted to UTF-8 again and the partial copy is dropped.
std::string TJson::Key(QStringView key)
{
    // Keys are nearly always ASCII: narrowed without a conversion.
    std::string out(static_cast<std::size_t>(key.size()), '\0');
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t ch = key[i].unicode();
        if (ch >= 0x80)
            return key.toString().toStdString();
        out[static_cast<std::size_t>(i)] = static_cast<char>(ch);
    }
    return out;
}

namespace {

// Calls step with each segment of a dotted key, without building a list.
template<typename Step>
bool ForEachSegment(QStringView dottedKey, Step step)
{
    // Empty segments are passed as they are: "a..b" yields "a", "", "b", and an empty key yields
    // one empty segment. The walk stops at the first step that returns false.
    qsizetype start = 0;
    for (;;) {
        const qsizetype dot = dottedKey.indexOf(QLatin1Char('.'), start);
        const QStringView segment = dottedKey.mid(start, dot < 0 ? -1 : dot - start);
        if (!step(segment))
            return false;
        if (dot < 0)
            return true;
        start = dot + 1;
    }
}

} // namespace

// Each segment must name a member of an object: "a.b" on {"a":5} yields nullptr. The key string is
// reused across segments.
const TJsonValue *TJson::Find(const TJsonValue &root, QStringView dottedKey)
{
    const TJsonValue *node = &root;
    std::string key;
    const bool found = ForEachSegment(dottedKey, [&](QStringView segment) {
        if (!node->is_object())
            return false;
        key = Key(segment);
        const auto it = node->find(key);
        if (it == node->end())
            return false;
        node = &*it;
        return true;
    });
    return found ? node : nullptr;
}

// A non-object step, the root included, is replaced by an empty object and loses its value, and
// operator[] inserts null for a missing name. Example: {"a":1} with "a.b" becomes
// {"a":{"b":null}}.
TJsonValue &TJson::Ensure(TJsonValue &root, QStringView dottedKey)
{
    TJsonValue *node = &root;
    ForEachSegment(dottedKey, [&](QStringView segment) {
        if (!node->is_object())
            *node = TJsonValue::object();
        node = &(*node)[Key(segment)];
        return true;
    });
    return *node;
}

void TJson::Set(TJsonValue &root, QStringView dottedKey, TJsonValue value)
{
    Ensure(root, dottedKey) = std::move(value);
}

// A binary value gives plain Base64 from toBase64, without the protocol's escaping. JSON null
// gives the text "null".
QString TJson::AsText(const TJsonValue &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    if (value.is_binary()) {
        const QByteArrayView bytes = TJsonContents::Of(value.get_binary());
        return QString::fromLatin1(QByteArray::fromRawData(bytes.data(), bytes.size()).toBase64());
    }
    return Serialize(value, TJsonStyle::Compact);
}

// Only binary values skip building the text; every other kind builds it and measures it.
qsizetype TJson::TextLength(const TJsonValue &value)
{
    if (value.is_binary())
        return TBase64Text::PlainSize(TJsonContents::Of(value.get_binary()).size());
    return AsText(value).size();
}

// A string is parsed as base 10, so "12" gives 12 while "1.5" and an out-of-range string give 0
// rather than throwing. Null, objects, arrays and binaries give 0.
qint64 TJson::AsInt64(const TJsonValue &value)
{
    switch (value.type()) {
    case TJsonValue::value_t::number_integer:
        return value.get<qint64>();
    case TJsonValue::value_t::number_unsigned: {
        const auto unsignedValue = value.get<quint64>();
        // Unsigned values above 2^63 − 1 do not fit and throw.
        if (unsignedValue > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            throw EConvertError("Число " + value.dump() + " вне допустимого диапазона");
        return static_cast<qint64>(unsignedValue);
    }
    case TJsonValue::value_t::number_float:
        return RoundHalfToEven(value.get<double>());
    case TJsonValue::value_t::boolean:
        return value.get<bool>() ? 1 : 0;
    case TJsonValue::value_t::string: {
        bool ok = false;
        const qint64 parsed = AsText(value).toLongLong(&ok, 10);
        return ok ? parsed : 0;
    }
    default:
        return 0;
    }
}

// Strings are parsed directly as int, so "3000000000" gives 0. The number 3000000000 goes through
// AsInt64 and throws, being outside the int range.
int TJson::AsInt(const TJsonValue &value)
{
    if (value.is_string()) {
        bool ok = false;
        const int parsed = AsText(value).toInt(&ok, 10);
        return ok ? parsed : 0;
    }
    const qint64 wide = AsInt64(value);
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        throw EConvertError("Число " + std::to_string(wide) + " вне допустимого диапазона");
    return static_cast<int>(wide);
}

// Any non-empty string counts as true, "0" and "false" included. Binary values fall to the default
// and are true.
bool TJson::AsFlag(const TJsonValue &value)
{
    switch (value.type()) {
    case TJsonValue::value_t::boolean:
        return value.get<bool>();
    case TJsonValue::value_t::number_integer:
        return value.get<qint64>() != 0;
    case TJsonValue::value_t::number_unsigned:
        return value.get<quint64>() != 0;
    case TJsonValue::value_t::number_float:
        return value.get<double>() != 0.0;
    case TJsonValue::value_t::string:
        return !value.get_ref<const std::string &>().empty();
    case TJsonValue::value_t::null:
        return false;
    default:
        return true; // objects, arrays
    }
}

// absent applies only when Find yields nullptr. A present null gives "null" here, 0 from ReadInt
// and false from ReadFlag.
QString TJson::ReadText(const TJsonValue &root, QStringView key, const QString &absent)
{
    const TJsonValue *member = Find(root, key);
    return member ? AsText(*member) : absent;
}

qint64 TJson::ReadInt64(const TJsonValue &root, QStringView key, qint64 absent)
{
    const TJsonValue *member = Find(root, key);
    return member ? AsInt64(*member) : absent;
}

int TJson::ReadInt(const TJsonValue &root, QStringView key, int absent)
{
    const TJsonValue *member = Find(root, key);
    return member ? AsInt(*member) : absent;
}

bool TJson::ReadFlag(const TJsonValue &root, QStringView key, bool absent)
{
    const TJsonValue *member = Find(root, key);
    return member ? AsFlag(*member) : absent;
}
