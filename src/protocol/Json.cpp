#include "protocol/Json.h"

#include <QList>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Builds the document from parser events, refusing input nested deeper than
// TJson::MaxDepth so hostile text cannot make later recursion blow the stack.
class TDomBuilder
{
public:
    explicit TDomBuilder(TJsonValue &root) : FRoot(root) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(TJsonValue::number_integer_t value) { return Add(value); }
    bool number_unsigned(TJsonValue::number_unsigned_t value) { return Add(value); }
    bool number_float(TJsonValue::number_float_t value, const TJsonValue::string_t &) { return Add(value); }
    bool string(TJsonValue::string_t &value) { return Add(std::move(value)); }
    bool binary(TJsonValue::binary_t &) { return false; }

    bool start_object(std::size_t) { return Open(TJsonValue::object()); }
    bool key(TJsonValue::string_t &name)
    {
        FPendingKey = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(TJsonValue::array()); }
    bool end_array() { return Close(); }

    template<typename Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &)
    {
        return false;
    }

private:
    TJsonValue *Place(TJsonValue &&value)
    {
        if (FStack.empty()) {
            FRoot = std::move(value);
            return &FRoot;
        }
        TJsonValue &parent = *FStack.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        TJsonValue &slot = parent[FPendingKey];
        slot = std::move(value);
        return &slot;
    }

    bool Add(TJsonValue &&value)
    {
        Place(std::move(value));
        return true;
    }

    bool Open(TJsonValue &&container)
    {
        if (static_cast<int>(FStack.size()) >= TJson::MaxDepth)
            return false;
        FStack.push_back(Place(std::move(container)));
        return true;
    }

    bool Close()
    {
        FStack.pop_back();
        return true;
    }

    TJsonValue &FRoot;
    std::vector<TJsonValue *> FStack;
    std::string FPendingKey;
};

// The register (and our own serialiser) may put raw control characters inside
// strings; the parser only accepts them escaped.
std::string EscapeRawControlCharacters(const QByteArray &utf8)
{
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
                continue;
            }
        } else if (ch == '"') {
            inString = true;
        }
        out += ch;
    }
    return out;
}

void AppendString(std::string &out, const std::string &text)
{
    out += '"';
    for (const char ch : text) {
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += "\\/"; break;
        case '\0': out += "\\u0000"; break;
        default: out += ch;
        }
    }
    out += '"';
}

void AppendIndent(std::string &out, bool indented, int level)
{
    if (!indented)
        return;
    out += '\n';
    out.append(static_cast<std::size_t>(level) * 2, ' ');
}

void AppendValue(std::string &out, const TJsonValue &value, bool indented, int level)
{
    switch (value.type()) {
    case TJsonValue::value_t::object: {
        if (value.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto &[name, member] : value.items()) {
            if (!first)
                out += ',';
            first = false;
            AppendIndent(out, indented, level + 1);
            AppendString(out, name);
            out += indented ? ": " : ":";
            AppendValue(out, member, indented, level + 1);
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
        for (const TJsonValue &element : value) {
            if (!first)
                out += ',';
            first = false;
            AppendIndent(out, indented, level + 1);
            AppendValue(out, element, indented, level + 1);
        }
        AppendIndent(out, indented, level);
        out += ']';
        return;
    }
    case TJsonValue::value_t::string:
        AppendString(out, value.get_ref<const std::string &>());
        return;
    default:
        // Numbers, booleans and null: the library's text is exact for 64-bit
        // integers and the shortest round trip for doubles.
        out += value.dump();
        return;
    }
}

qint64 RoundHalfToEven(double value)
{
    const double rounded = std::nearbyint(value); // default rounding mode: to nearest, ties to even
    if (!std::isfinite(rounded) || rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0)
        throw EConvertError("Число " + TJsonValue(value).dump() + " вне допустимого диапазона");
    return static_cast<qint64>(rounded);
}

} // namespace

QString TJson::DecodeText(const QByteArray &utf8)
{
    return QString::fromUtf8(utf8);
}

std::optional<TJsonValue> TJson::Parse(const QString &text)
{
    return Parse(text.toUtf8());
}

std::optional<TJsonValue> TJson::Parse(const QByteArray &utf8)
{
    const std::string input = EscapeRawControlCharacters(utf8);
    TJsonValue result;
    TDomBuilder builder(result);
    const bool ok = TJsonValue::sax_parse(input, &builder, TJsonValue::input_format_t::json, /*strict*/ false);
    if (!ok)
        return std::nullopt;
    return result;
}

QString TJson::Serialize(const TJsonValue &value, TJsonStyle style)
{
    std::string out;
    AppendValue(out, value, style == TJsonStyle::Indented, 0);
    return QString::fromStdString(out);
}

const TJsonValue *TJson::Find(const TJsonValue &root, QStringView dottedKey)
{
    const TJsonValue *node = &root;
    for (const QStringView segment : dottedKey.split(QLatin1Char('.'))) {
        if (!node->is_object())
            return nullptr;
        const auto it = node->find(Key(segment));
        if (it == node->end())
            return nullptr;
        node = &*it;
    }
    return node;
}

TJsonValue &TJson::Ensure(TJsonValue &root, QStringView dottedKey)
{
    TJsonValue *node = &root;
    for (const QStringView segment : dottedKey.split(QLatin1Char('.'))) {
        if (!node->is_object())
            *node = TJsonValue::object();
        node = &(*node)[Key(segment)];
    }
    return *node;
}

void TJson::Set(TJsonValue &root, QStringView dottedKey, TJsonValue value)
{
    Ensure(root, dottedKey) = std::move(value);
}

QString TJson::AsText(const TJsonValue &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return Serialize(value, TJsonStyle::Compact);
}

qint64 TJson::AsInt64(const TJsonValue &value)
{
    switch (value.type()) {
    case TJsonValue::value_t::number_integer:
        return value.get<qint64>();
    case TJsonValue::value_t::number_unsigned: {
        const auto unsignedValue = value.get<quint64>();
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
