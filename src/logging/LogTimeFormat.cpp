/*
 * Formats a date and time by a pattern of letter runs. FormatLogTime walks the pattern and copies
 * quoted text and other characters as they stand. It hands each run of one pattern letter to
 * LetterText, together with whether an hour letter came before it. A rejected run rejects the
 * whole pattern.
 */
#include "logging/LogTimeFormat.h"

#include <QLocale>

namespace {

QString Digits(int value, int width)
{
    // Pads but never cuts: Digits(7, 2) is 07 and Digits(123, 1) is 123.
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

// The text of one run of a pattern letter, or nothing when the run is too long.
std::optional<QString> LetterText(char16_t letter, int count, bool afterHour, const QDate &date, const QTime &time)
{
    const QLocale locale;
    switch (letter) {
    case u'y':
        if (count > 4)
            return std::nullopt;
        // Runs of 1 or 2 give the last two digits of the year; runs of 3 or 4 give the year padded
        // to four digits.
        return count <= 2 ? Digits(date.year() % 100, 2) : Digits(date.year(), 4);
    case u'm':
        if (afterHour) {
            if (count > 2)
                return std::nullopt;
            return Digits(time.minute(), count);
        }
        if (count > 4)
            return std::nullopt;
        if (count <= 2)
            return Digits(date.month(), count);
        return locale.monthName(date.month(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    case u'd':
        if (count > 4)
            return std::nullopt;
        if (count <= 2)
            return Digits(date.day(), count);
        return locale.dayName(date.dayOfWeek(), count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
    case u'h':
    case u'n':
    case u's': {
        if (count > 2)
            return std::nullopt;
        const int value = letter == u'h' ? time.hour() : letter == u'n' ? time.minute() : time.second();
        return Digits(value, count);
    }
    case u'z':
        // Runs longer than 3 are accepted and also give three digits, as in the default zzzz.
        return Digits(time.msec(), count == 1 ? 1 : 3);
    }
    return std::nullopt;
}

bool IsPatternLetter(char16_t letter)
{
    return letter == u'y' || letter == u'm' || letter == u'd' || letter == u'h' || letter == u'n' || letter == u's'
           || letter == u'z';
}

char16_t LowerAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') ? char16_t(u + (u'a' - u'A')) : u;
}

} // namespace

std::optional<QString> FormatLogTime(const QString &pattern, TDateTime time)
{
    if (pattern.isEmpty())
        return std::nullopt;
    // Day zero is 1899-12-30, the day LocalNow counts its days from.
    const QDate date = time.IsZero() ? QDate(1899, 12, 30) : time.ToDate();
    const QTime clock = time.ToTime();

    QString result;
    result.reserve(pattern.size() + 8);
    char16_t lastLetter = 0;
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const QChar c = pattern[pos];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = pattern.indexOf(c, pos + 1);
            if (close < 0)
                return std::nullopt;
            result += QStringView(pattern).mid(pos + 1, close - pos - 1);
            pos = close + 1;
            continue;
        }
        const char16_t letter = LowerAscii(c);
        if (!IsPatternLetter(letter)) {
            // Only other letters reset the hour context; punctuation does not. So in hh:mm the mm
            // is minutes, while in yy-mm it is the month.
            if (letter >= u'a' && letter <= u'z')
                lastLetter = letter;
            result += c;
            ++pos;
            continue;
        }
        qsizetype end = pos + 1;
        // LowerAscii makes the run case-blind: Mm is one run of two.
        while (end < pattern.size() && LowerAscii(pattern[end]) == letter)
            ++end;
        const std::optional<QString> text = LetterText(letter, int(end - pos), lastLetter == u'h', date, clock);
        if (!text)
            return std::nullopt;
        result += *text;
        lastLetter = letter;
        pos = end;
    }
    return result;
}
