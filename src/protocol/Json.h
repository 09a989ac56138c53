#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The JSON document type of the register protocol: members keep the order in
// which they were added, strings hold UTF-8.
using TJsonValue = nlohmann::ordered_json;

// A value of the wrong kind or out of range while reading an answer. The
// command frame of the client turns it into ErrorCode -1.
class EConvertError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class TJsonStyle { Indented, Compact };

// Where a serialisation left a binary value out of its text: the value's
// escaped Base64 belongs at text position At, between the quotes written
// for it.
struct TJsonBinarySpot
{
    std::size_t At = 0;
    QByteArrayView Bytes = {};
};

// File contents a document refers to rather than holds, so that requests to
// many registers at once carry one image: a binary value of its own subtype
// whose bytes say where the contents lie. Whoever keeps such a document
// keeps the contents alive and unchanged. Parsing never makes one.
class TJsonContents
{
public:
    static TJsonValue Refer(QByteArrayView bytes);
    // The bytes of a binary value, held or referred to.
    static QByteArrayView Of(const TJsonValue::binary_t &value);
};

// Lets a serialisation show another value in place of an object member's
// own (the trace hides secrets this way without copying the document): true
// when it filled replacement.
using TJsonMemberMask = bool (*)(std::string_view name, const TJsonValue &value, TJsonValue &replacement);

// The JSON rules of the register protocol: lenient parsing, the protocol's
// own escaping, dotted keys and the text/integer/flag conversions.
class TJson
{
public:
    // Deeper input is treated as "not JSON" so hostile answers cannot
    // exhaust the stack.
    static constexpr int MaxDepth = 256;

    // UTF-8 bytes to text; malformed sequences become U+FFFD, never an error.
    static QString DecodeText(const QByteArray &utf8);

    // Parses the first complete JSON value of the text and ignores what
    // follows. Raw control characters inside strings are accepted. Returns
    // nothing when the text does not start with a JSON value. A long
    // "Data" member of the top-level object that holds file contents
    // (padded Base64, whatever JSON spelling: solidus escaped or not, keys
    // in any order, any whitespace) becomes a binary value of the decoded
    // bytes; it reads as the same text and writes back as the same value.
    static constexpr qsizetype LongDataSize = 64 * 1024;
    static std::optional<TJsonValue> Parse(const QString &text);
    static std::optional<TJsonValue> Parse(const QByteArray &utf8);

    // Escapes only the quotation mark, the backslash, the solidus and NUL;
    // every other character (control characters, Cyrillic) is written as is.
    static QString Serialize(const TJsonValue &value, TJsonStyle style = TJsonStyle::Indented);
    // A text as a quoted JSON string with those escapes, appended to out.
    static void AppendQuoted(std::string &out, std::string_view utf8);
    // The same text as UTF-8 bytes, for the wire. Binary values are written
    // as the protocol's Base64 text.
    static std::string SerializeUtf8(const TJsonValue &value, TJsonStyle style = TJsonStyle::Indented,
                                     TJsonMemberMask mask = nullptr);
    // The same text with every binary value left out (its quotes stay) and
    // where each belongs.
    static std::string SerializeLeavingBinaries(const TJsonValue &value, TJsonStyle style,
                                                std::vector<TJsonBinarySpot> &spots);

    // Dotted keys are paths of object members: "kkt.mode.offline".
    // Find yields nullptr when any step is missing or not an object.
    static const TJsonValue *Find(const TJsonValue &root, QStringView dottedKey);
    // Ensure creates the missing intermediate objects (replacing a step that
    // is not an object) and returns the member, null when it is new.
    static TJsonValue &Ensure(TJsonValue &root, QStringView dottedKey);
    static void Set(TJsonValue &root, QStringView dottedKey, TJsonValue value);

    // Conversions of a present member (JSON null is present):
    // text: a string's characters, binary contents their Base64 text,
    // anything else its compact JSON text;
    static QString AsText(const TJsonValue &value);
    // The length of AsText without building it.
    static qsizetype TextLength(const TJsonValue &value);
    // integer: numbers (fractions rounded half to even), true 1, false 0,
    // a string holding a decimal integer; anything else 0. A number outside
    // the target range throws EConvertError.
    static qint64 AsInt64(const TJsonValue &value);
    static int AsInt(const TJsonValue &value);
    // flag: booleans as they are, numbers not 0, strings not empty, null
    // false, objects and arrays true.
    static bool AsFlag(const TJsonValue &value);

    // Reading a dotted key with the value used when it is absent.
    static QString ReadText(const TJsonValue &root, QStringView key, const QString &absent = {});
    static qint64 ReadInt64(const TJsonValue &root, QStringView key, qint64 absent = 0);
    static int ReadInt(const TJsonValue &root, QStringView key, int absent = 0);
    static bool ReadFlag(const TJsonValue &root, QStringView key, bool absent = false);

    static TJsonValue FromText(const QString &text) { return TJsonValue(text.toStdString()); }
    static std::string Key(QStringView key);
};
