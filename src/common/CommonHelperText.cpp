// Splitting, layout of receipt-style lines, rounding, versions, date and time.
#include "common/CommonHelper.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

QString Spaces(int count)
{
    // A negative count gives an empty string, so a text wider than the paper comes back from
    // AlignStr unpadded and uncut.
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

// Trims spaces and control characters, the way receipt lines are cleaned.
QString TrimControl(const QString &s)
{
    // Code units up to 0x20 are space and control characters. Both ends are trimmed, and the
    // inside is left as it is.
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && s[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 0x20)
        --end;
    return s.mid(begin, end - begin);
}

// An optional sign and decimal digits, nothing else.
bool ParseStrictInt(const QString &text, int &value)
{
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    // The form check rejects blank input and anything besides a sign and digits; toInt still
    // reports failure for a value outside the int range.
    if (form.match(text).hasMatch())
        value = text.toInt(&ok);
    return ok;
}

bool ParseDigits(const QByteArray &text, int &value)
{
    if (text.isEmpty())
        return false;
    // Accepts digits only, with no sign; the callers here pass at most four characters.
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// round(p * value * 10000) with halves to even, then / 10000 truncated; false
// when the product leaves the 64-bit range.
bool ScaleWithoutNoise(long double p, double value, qint64 &result)
{
    // Rounding at four extra digits absorbs the binary error of value before the truncating
    // division. For 2.675 at p = 1000, the product lies a hair below 26750000, rounds to exactly
    // 26750000, and gives 2675.
    const long double rounded = std::nearbyint(p * static_cast<long double>(value) * 10000.0L);
    if (!(std::fabs(rounded) < 9.2e18L))
        return false;
    result = static_cast<qint64>(rounded) / 10000;
    return true;
}

QString FirstSeparator(const QString &format, const QString &fallback)
{
    // Locale formats quote literal text with ', so the first character that is neither a letter
    // nor a quote is the separator: "dd.MM.yyyy" gives ".". A format without one gives the
    // fallback.
    for (const QChar c : format)
        if (!c.isLetter() && c != QLatin1Char('\''))
            return QString(c);
    return fallback;
}

// DateTimeToUnix subtracts this day count, so a TDateTime value of 25569.0 converts to 0.
constexpr double UnixEpochDays = 25569.0;

} // namespace

QStringList TCommonHelper::StrToArrays(const QString &str, const QString &r)
{
    if (str.isEmpty())
        return {};
    if (r.isEmpty())
        return {str};
    QStringList items;
    qsizetype from = 0;
    // A separator at the very end adds no empty item, while empty items before and between
    // separators stay: "a;;b;" split on ";" gives a, an empty item, then b.
    for (qsizetype at = str.indexOf(r); at >= 0; at = str.indexOf(r, from)) {
        items.append(str.mid(from, at - from));
        from = at + r.size();
    }
    if (from < str.size())
        items.append(str.mid(from));
    return items;
}

QString TCommonHelper::ArrayToStr(const QStringList &str, const QString &r)
{
    QString result;
    // Every item, the last included, is followed by r: a and b joined with ";" give "a;b;", which
    // StrToArrays splits back into the same two items.
    for (const QString &item : str)
        result += item + r;
    return result;
}

int TCommonHelper::SubStrCount(const QString &Str, const QString &SubStr)
{
    if (SubStr.isEmpty())
        return 0;
    QString rest = Str;
    int count = 0;
    // Removing an occurrence can only create a new one across the join, so
    // the search goes on just before the removed one.
    for (qsizetype at = rest.indexOf(SubStr); at >= 0;
         at = rest.indexOf(SubStr, std::max<qsizetype>(0, at - SubStr.size() + 1))) {
        // Traced case: "aabb" with "ab" removes the match at position 1, leaving "ab". That is
        // found again from position 0, so the count is 2.
        rest.remove(at, SubStr.size());
        ++count;
    }
    return count;
}

QString TCommonHelper::DeleteExtraSpace(const QString &S)
{
    // Only the space character is collapsed; leading and trailing spaces go, but tabs stay.
    return S.split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

void TCommonHelper::Delete_CRLF_Suffix(QString &S)
{
    // Removes any run of CR and LF characters, in any order, from the end.
    while (S.endsWith(QLatin1Char('\r')) || S.endsWith(QLatin1Char('\n')))
        S.chop(1);
}

QString TCommonHelper::TrimLeadingZeros(const QString &str)
{
    qsizetype at = 0;
    while (at < str.size() && str[at] == QLatin1Char('0'))
        ++at;
    // A string made only of zeros becomes empty.
    return str.mid(at);
}

QString TCommonHelper::ClonChar(QChar Symb, int Count)
{
    // A count below 1 still gives one character.
    return QString(std::max(Count, 1), Symb);
}

QString TCommonHelper::AlignStr(const QString &S, const QString &Mode, int PaperWidth)
{
    const int gap = PaperWidth - static_cast<int>(S.size());
    if (Mode == QLatin1String("{L}"))
        return S + Spaces(gap);
    if (Mode == QLatin1String("{R}"))
        return Spaces(gap) + S;
    // Each side gets half the gap, rounded down, so an odd gap leaves the line one short: "abc" on
    // width 10 gives 3 + 3 + 3 = 9 characters.
    if (Mode == QLatin1String("{C}"))
        return Spaces(gap / 2) + S + Spaces(gap / 2);
    if (Mode == QLatin1String("{WL}") || Mode == QLatin1String("{WR}")) {
        const qsizetype at = Mode == QLatin1String("{WL}") ? S.lastIndexOf(QLatin1Char(' '))
                                                          : S.indexOf(QLatin1Char(' '));
        if (at < 0)
            return Mode == QLatin1String("{WL}") ? Spaces(gap) + S : S + Spaces(gap);
        // The padding goes into the last space for {WL} or the first for {WR}. "Total 5" on width
        // 12 with {WL} becomes "Total" + 5 spaces + " 5", which puts the amount at the right edge.
        // Without a space, {WL} right-aligns and {WR} left-aligns.
        return S.left(at) + Spaces(gap) + S.mid(at);
    }
    if (Mode == QLatin1String("{W}")) {
        QString text = DeleteExtraSpace(S);
        // All-blank text becomes one empty word, which the single-word branch pads to a line of
        // PaperWidth spaces.
        if (text.isEmpty())
            text = QStringLiteral(" ");
        QStringList words = StrToArrays(text, QStringLiteral(" "));
        // free counts the spaces to spread. When the words are wider than the paper it is not
        // positive, and the loop below adds nothing.
        int free = PaperWidth;
        for (const QString &word : words)
            free -= static_cast<int>(word.size());
        if (words.size() == 1) {
            words[0] += Spaces(free);
        } else {
            // Extra spaces go to the gaps from the left, round after round.
            for (qsizetype next = 0; free >= 1; --free, next = (next + 1) % (words.size() - 1))
                words[next] += QLatin1Char(' ');
        }
        // Words are joined with no separator because each gap's spaces were already appended to
        // the word on its left. For a, bb and c on width 10, there are 6 free spaces, 3 per gap,
        // giving "a   bb   c".
        return words.join(QString());
    }
    return S;
}

QStringList TCommonHelper::WrapStr(const QString &Str, int PaperWidth)
{
    // Without a usable width the text stays whole. Otherwise it is cut every PaperWidth
    // characters, with no regard for words.
    if (PaperWidth < 1)
        return Str.isEmpty() ? QStringList() : QStringList{Str};
    QStringList pieces;
    for (qsizetype at = 0; at < Str.size(); at += PaperWidth)
        pieces.append(Str.mid(at, PaperWidth));
    return pieces;
}

QStringList TCommonHelper::WrapAndAlignStr(const QString &Str, const QString &Mode, int PaperWidth)
{
    QString text = Str;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    QStringList words = StrToArrays(text, QStringLiteral(" "));
    QStringList items;
    for (qsizetype i = 0; i < words.size(); ++i) {
        // Each word but the last keeps its trailing space, and a word wider than the paper is cut
        // into pieces.
        const QString item = i + 1 < words.size() ? words[i] + QLatin1Char(' ') : words[i];
        if (item.size() > PaperWidth)
            items += WrapStr(item, PaperWidth);
        else
            items.append(item);
    }

    QStringList lines;
    QString line;
    for (const QString &item : items) {
        // Packing is greedy: an item that would overflow starts a new line, and an item on an
        // empty line is taken even if it is too wide. With width 10, "hello big world" packs
        // "hello big " (exactly 10) and then "world".
        if (line.size() + item.size() > PaperWidth && !line.isEmpty()) {
            lines.append(line);
            line.clear();
        }
        line += item;
    }
    if (!line.isEmpty())
        lines.append(line);

    // A word exactly as wide as the paper leaves its space behind as a piece
    // of its own; such blank lines are dropped, not printed.
    QStringList aligned;
    for (const QString &each : lines) {
        const QString trimmed = TrimControl(each);
        if (!trimmed.isEmpty())
            aligned.append(AlignStr(trimmed, Mode, PaperWidth));
    }
    return aligned;
}

double TCommonHelper::ClassicRound(double Value, int Digits)
{
    // P1 must stay a 64-bit integer, and P0 below 1 would divide by zero.
    if (!std::isfinite(Value) || Digits < 0 || Digits > 17)
        return Value;
    const long double p1 = std::pow(10.0L, Digits + 1);
    const long double p0 = std::pow(10.0L, Digits);
    qint64 oneMore = 0;
    qint64 rounded = 0;
    if (!ScaleWithoutNoise(p1, Value, oneMore) || !ScaleWithoutNoise(p0, Value, rounded))
        return Value;
    // The digit just beyond the kept ones decides the rounding. % keeps the dividend's sign, so
    // that digit is negated for negative values: -2.675 at two digits gives oneMore -2675 and
    // rounded -267, which becomes -268.
    if ((oneMore < 0 ? -(oneMore % 10) : oneMore % 10) >= 5)
        rounded += Value >= 0 ? 1 : -1;
    return static_cast<double>(rounded) / static_cast<double>(p0);
}

qint64 TCommonHelper::VerToInt(const QString &VerStr)
{
    static constexpr qint64 Weights[] = {1000000000000LL, 100000000LL, 10000LL, 1LL};
    const QStringList parts = StrToArrays(VerStr, QStringLiteral("."));
    qint64 result = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(parts.size(), 4); ++i) {
        int part = 0;
        qint64 weighted = 0;
        // An empty or non-numeric field, or an overflow, makes the whole version 0; so does an
        // empty string, which yields no fields.
        if (!ParseStrictInt(parts[i], part) || __builtin_mul_overflow(qint64(part), Weights[i], &weighted)
            || __builtin_add_overflow(result, weighted, &result))
            return 0;
    }
    return result;
}

qint64 TCommonHelper::DateTimeToUnix(TDateTime dtDate)
{
    // Days past the epoch day are multiplied by 86400 and rounded to the nearest second, so
    // 25569.5 gives 43200. A result beyond the qint64 range gives 0.
    const long double seconds = std::nearbyint((static_cast<long double>(dtDate.Value()) - UnixEpochDays) * 86400.0L);
    return std::fabs(seconds) < 9.2e18L ? static_cast<qint64>(seconds) : 0;
}

TDateTime TCommonHelper::UnixToDateTime(qint64 USec)
{
    return TDateTime(static_cast<double>(static_cast<long double>(USec) / 86400.0L + UnixEpochDays));
}

qint64 TCommonHelper::DateTimeMsToUnix(TDateTime dtDate)
{
    // Same as DateTimeToUnix with 86400000 per day, so 25569.5 gives 43200000.
    const long double ms = std::nearbyint((static_cast<long double>(dtDate.Value()) - UnixEpochDays) * 86400000.0L);
    return std::fabs(ms) < 9.2e18L ? static_cast<qint64>(ms) : 0;
}

TDateTime TCommonHelper::UnixToDateTimeMs(qint64 MSec)
{
    return TDateTime(static_cast<double>(static_cast<long double>(MSec) / 86400000.0L + UnixEpochDays));
}

TDateTime TCommonHelper::ParseDateTimeISO8601(const QByteArray &DateTimeStr)
{
    const QByteArray &s = DateTimeStr;
    int year = 0, month = 0, day = 0;
    // Fields are read at fixed positions, YYYY?MM?DDThh:mm:ss.zzz, without checking the separator
    // characters. A bad or impossible date gives a default TDateTime.
    if (s.size() < 10 || !ParseDigits(s.mid(0, 4), year) || !ParseDigits(s.mid(5, 2), month)
        || !ParseDigits(s.mid(8, 2), day) || !QDate::isValid(year, month, day))
        return {};
    QDateTime result(QDate(year, month, day), QTime(0, 0), Qt::UTC); // UTC: no daylight-saving gaps
    if (s.size() >= 19) {
        int hour = 0, minute = 0, second = 0, msec = 0;
        // The time needs at least 19 characters. Once there are 23 or more, positions 20..22 must
        // be digits, and they are read as milliseconds.
        if (!ParseDigits(s.mid(11, 2), hour) || !ParseDigits(s.mid(14, 2), minute)
            || !ParseDigits(s.mid(17, 2), second) || (s.size() >= 23 && !ParseDigits(s.mid(20, 3), msec))
            || !QTime::isValid(hour, minute, second, msec))
            return {};
        result.setTime(QTime(hour, minute, second, msec));
        // A trailing Z shifts the UTC time by the local standard offset in whole hours, without
        // daylight saving.
        if (s.endsWith('Z') || s.endsWith('z'))
            result = result.addSecs(qint64(GetCurrentTimeZone()) * 3600);
    }
    return TDateTime::FromQDateTime(result);
}

int TCommonHelper::GetCurrentTimeZone()
{
    // standardTimeOffset is in seconds, and dividing by 3600 drops any half-hour part, so +5:30
    // gives 5.
    return QTimeZone::systemTimeZone().standardTimeOffset(QDateTime::currentDateTime()) / 3600;
}

TDateTime TCommonHelper::GetCurrentDateTimeUTC()
{
    return TDateTime::FromQDateTime(QDateTime::currentDateTimeUtc());
}

QString TCommonHelper::DecimalSeparator()
{
    return QLocale::system().decimalPoint();
}

QString TCommonHelper::DateSeparator()
{
    return FirstSeparator(QLocale::system().dateFormat(QLocale::ShortFormat), QStringLiteral("."));
}

QString TCommonHelper::TimeSeparator()
{
    return FirstSeparator(QLocale::system().timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
}
