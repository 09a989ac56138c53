/*
 * Writes a TDateTime as a fixed 19-character "yyyy-MM-ddTHH:mm:ss" text by placing digits straight
 * into a buffer, and reads the same form back. The zero date maps to and from the all-zero text.
 * Invalid dates or times and years outside 1 to 9999 fall back to ToWireText. DateTimeText is
 * AppendDateTimeText into an empty string, converted as Latin-1.
 */
#include "emulator/RegisterDateTexts.h"

#include <QDateTime>

namespace {

// Serves both as the zero-date text and, through sizeof - 1, as the buffer length of 19.
constexpr char ZeroDateTime[] = "0000-00-00T00:00:00";

// Writes exactly width digits from right to left, padding with zeros, and moves at past them: 7 at
// width 2 gives "07".
void AppendDigits(char *&at, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
    at += width;
}

} // namespace

QString TRegisterDateTexts::DateTimeText(TDateTime value)
{
    std::string text;
    AppendDateTimeText(text, value);
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

void TRegisterDateTexts::AppendDateTimeText(std::string &out, TDateTime value)
{
    if (value.IsZero()) {
        out += ZeroDateTime;
        return;
    }
    const QDate date = value.ToDate();
    const QTime time = value.ToTime();
    // These checks keep the year to four digits, which the fixed buffer relies on.
    if (!date.isValid() || !time.isValid() || date.year() < 1 || date.year() > 9999) {
        // Values no register writes: whatever the general form makes of them.
        out += value.ToWireText().toStdString();
        return;
    }
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    // The buffer has no room for a terminator; it is appended with an explicit length.
    char text[sizeof(ZeroDateTime) - 1];
    char *at = text;
    AppendDigits(at, year, 4);
    *at++ = '-';
    AppendDigits(at, month, 2);
    *at++ = '-';
    AppendDigits(at, day, 2);
    *at++ = 'T';
    AppendDigits(at, time.hour(), 2);
    *at++ = ':';
    AppendDigits(at, time.minute(), 2);
    *at++ = ':';
    AppendDigits(at, time.second(), 2);
    out.append(text, sizeof(text));
}

std::optional<TDateTime> TRegisterDateTexts::ParseDateTime(const QString &text)
{
    // The all-zero text is matched before Qt parsing, because Qt rejects month and day 0.
    if (text == QLatin1String(ZeroDateTime))
        return TDateTime();
    // The format needs every field with its exact digit count; any other text yields an empty
    // optional.
    const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    return TDateTime::FromQDateTime(parsed);
}
