/*
 * Turns the register's date-time text and money integers from answers into TDateTime and TCurrency
 * values. Date text comes in as UTF-16 (ParseDeviceDateTime) or as the raw bytes of an ASCII JSON
 * string (ReadDeviceDateTime). Both paths trim it and hand it to one template parser. That parser
 * reads digits at fixed positions through the CodeAt overloads, so both kinds of text give the
 * same result. ReadDeviceDateTime falls back to the QString path for a member that is not a string
 * or holds non-ASCII bytes.
 */
#include "protocol/WireValues.h"

#include <algorithm>
#include <string_view>

namespace {

char16_t CodeAt(QStringView text, int at)
{
    return text[at].unicode();
}

char16_t CodeAt(std::string_view text, int at)
{
    // The cast to unsigned char keeps bytes of 0x80 and above from turning into negative codes.
    return static_cast<unsigned char>(text[static_cast<std::size_t>(at)]);
}

// The number at 1-based position `from`, `length` digits long, or -1.
template<typename Text>
int NumberAt(const Text &text, int from, int length)
{
    // The field's last index is checked against the size. For "2024-05-06" (size 10), from 9 and
    // length 2 give 8 + 2 = 10, which is not past the end, so the day is read.
    if (from - 1 + length > static_cast<int>(text.size()))
        return -1;
    int number = 0;
    for (int i = from - 1; i < from - 1 + length; ++i) {
        const char16_t ch = CodeAt(text, i);
        if (ch < u'0' || ch > u'9')
            return -1;
        number = number * 10 + (ch - u'0');
    }
    return number;
}

// Whether the characters at 0-based position `from` are `expected`.
template<typename Text>
bool HasAt(const Text &text, int from, std::string_view expected)
{
    if (from + static_cast<int>(expected.size()) > static_cast<int>(text.size()))
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (CodeAt(text, from + static_cast<int>(i)) != char16_t(expected[i]))
            return false;
    return true;
}

// "yyyy-mm-ddThh:nn:ss" on text already trimmed: UTF-16, or ASCII bytes.
template<typename Text>
TDateTime ParseTrimmedDateTime(const Text &text)
{
    if (text.size() == 0)
        return {};
    TDateTime date;
    // HasAt takes 0-based positions 8 and 5, the same places as NumberAt's 1-based 9 and 6.
    // "0000-00-00T12:30:00" therefore yields only the time part.
    const bool emptyDate = HasAt(text, 8, "00") && HasAt(text, 5, "00") && (HasAt(text, 0, "2000") || HasAt(text, 0, "0000"));
    if (!emptyDate) {
        // A missing or non-digit field gives -1 from NumberAt. When EncodeDate returns nothing,
        // the date part stays default.
        if (const auto encoded = TDateTime::EncodeDate(NumberAt(text, 1, 4), NumberAt(text, 6, 2), NumberAt(text, 9, 2)))
            date = *encoded;
    }
    // "00:00:00" encodes to nothing, an impossible time is left out.
    if (const auto time = TDateTime::EncodeTime(NumberAt(text, 12, 2), NumberAt(text, 15, 2), NumberAt(text, 18, 2)))
        return date + *time;
    return date;
}

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

bool IsAsciiSpace(char ch)
{
    // Tab through carriage return (0x09 to 0x0D) plus space are the ASCII characters
    // QString::trimmed removes, so both paths trim alike.
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

} // namespace

TDateTime ParseDeviceDateTime(const QString &rawText)
{
    const QString text = rawText.trimmed();
    return ParseTrimmedDateTime(QStringView(text));
}

TDateTime ReadDeviceDateTime(const TJsonValue &root, QStringView key)
{
    const TJsonValue *member = TJson::Find(root, key);
    if (!member)
        return {};
    // The register's dates are ASCII strings: read from the bytes in place,
    // trimmed as QString::trimmed would.
    if (member->is_string()) {
        // The view points into the member's own string storage, so nothing is copied. It is valid
        // only while root is.
        std::string_view text = member->get_ref<const std::string &>();
        if (IsAscii(text)) {
            while (!text.empty() && IsAsciiSpace(text.front()))
                text.remove_prefix(1);
            while (!text.empty() && IsAsciiSpace(text.back()))
                text.remove_suffix(1);
            return ParseTrimmedDateTime(text);
        }
    }
    // Reached for non-string members and for strings with non-ASCII bytes. TJson::AsText converts
    // these to text, and the UTF-16 parser reads the result.
    return ParseDeviceDateTime(TJson::AsText(*member));
}

TCurrency ReadMoney(const TJsonValue &root, QStringView key)
{
    // A wire value of 12345 becomes 123.45.
    return TCurrency::FromHundredths(TJson::ReadInt64(root, key));
}
