#include "fiscal/SumEntry.h"

#include <algorithm>

namespace {

bool IsSpace(QChar c)
{
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

QString TSumEntry::Plain(const QString &text, const QLocale &locale)
{
    const QString group = locale.groupSeparator();
    QString plain;
    for (const QChar c : text) {
        if (IsSpace(c) || (group.size() == 1 && c == group.front()))
            continue;
        plain += (c == u',' || c == u'.') ? u'.' : c;
    }
    return plain;
}

bool TSumEntry::IsTypable(const QString &text, const QLocale &locale)
{
    QString plain = Plain(text, locale);
    if (plain.startsWith(u'-'))
        plain.remove(0, 1);
    const qsizetype point = plain.indexOf(u'.');
    const QString roubles = point < 0 ? plain : plain.left(point);
    const QString kopecks = point < 0 ? QString() : plain.mid(point + 1);
    const auto digitsOnly = [](const QString &part) {
        return std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return roubles.size() <= MaxLength && kopecks.size() <= Decimals && digitsOnly(roubles) && digitsOnly(kopecks);
}

std::optional<TCurrency> TSumEntry::Parse(const QString &text, const QLocale &locale)
{
    const QString plain = Plain(text, locale);
    if (plain.isEmpty() || !IsTypable(text, locale))
        return std::nullopt;
    const std::optional<TCurrency> sum = TCurrency::FromText(plain);
    if (!sum || *sum > TCurrency::FromUnits(MaxSum * TCurrency::Scale))
        return std::nullopt;
    return sum;
}

std::optional<TCurrency> TSumEntry::Accepted(const QString &text, const QLocale &locale)
{
    const std::optional<TCurrency> sum = Parse(text, locale);
    if (!sum || *sum <= TCurrency())
        return std::nullopt;
    return sum;
}

QString TSumEntry::FieldText(TCurrency sum, const QLocale &locale)
{
    const qint64 hundredths = sum.ToHundredths();
    const qint64 magnitude = hundredths < 0 ? -hundredths : hundredths;
    return (hundredths < 0 ? QStringLiteral("-") : QString()) + locale.toString(magnitude / 100)
           + locale.decimalPoint() + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QString TSumEntry::MemoText(TCurrency sum, const QLocale &locale)
{
    return sum.ToText(Decimals).replace(u'.', locale.decimalPoint());
}
