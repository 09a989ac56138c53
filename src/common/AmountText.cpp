/*
 * Amounts are parsed and formatted the same way in every locale. Split breaks the text into sign,
 * whole part and fraction, refusing foreign characters or a second separator. Parse adds the
 * decimals limit, the grouping check and the digit limit, then passes a plain "digits.fraction"
 * string to TCurrency::FromText. IsTypable uses only Split and the lengths, so half-typed text
 * such as "1 5" passes.
 */
#include "common/AmountText.h"

#include <algorithm>

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsGroupSpace(QChar c)
{
    // An ordinary space, a no-break space and a narrow no-break space.
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool IsSeparator(QChar c)
{
    return c == u',' || c == u'.';
}

bool AllDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// "1 500 000": a first group of one to three digits, then groups of three.
bool GroupedCorrectly(const QString &whole)
{
    // group counts the digits since the last space, and first marks the leading group. "1 500 000"
    // gives 1, 3, 3 and is accepted. "15 00" ends on a group of 2 and is refused. Two spaces in a
    // row meet group 0 and are refused.
    qsizetype group = 0;
    bool first = true;
    for (const QChar c : whole) {
        if (IsGroupSpace(c)) {
            if (group == 0 || (first && group > 3) || (!first && group != 3))
                return false;
            first = false;
            group = 0;
        } else {
            ++group;
        }
    }
    // A whole part with no spaces at all is always accepted here.
    return first || group == 3;
}

QString Digits(const QString &whole)
{
    QString digits;
    for (const QChar c : whole)
        if (!IsGroupSpace(c))
            digits += c;
    return digits;
}

} // namespace

std::optional<TAmountText::TParts> TAmountText::Split(const QString &text)
{
    TParts parts;
    QString rest = text.trimmed();
    // Only one leading minus is taken: "--5" leaves "-5", which fails the character check below.
    if (rest.startsWith(u'-')) {
        parts.Negative = true;
        rest.remove(0, 1);
    }
    const qsizetype comma = rest.count(u',');
    const qsizetype point = rest.count(u'.');
    // Both kinds are counted together, so "1.500,50" and "1,5,0" are refused.
    if (comma + point > 1)
        return std::nullopt;
    const auto separator = std::find_if(rest.cbegin(), rest.cend(), IsSeparator);
    parts.Separator = separator != rest.cend();
    const qsizetype at = parts.Separator ? separator - rest.cbegin() : rest.size();
    parts.Whole = rest.left(at);
    // ".5" gives an empty Whole and the Fraction "5"; "5," gives the Whole "5" and an empty
    // Fraction.
    parts.Fraction = parts.Separator ? rest.mid(at + 1) : QString();
    const bool wholeChars =
        std::all_of(parts.Whole.cbegin(), parts.Whole.cend(), [](QChar c) { return IsDigit(c) || IsGroupSpace(c); });
    if (!wholeChars || !AllDigits(parts.Fraction))
        return std::nullopt;
    return parts;
}

std::optional<TCurrency> TAmountText::Parse(const QString &text, int decimals)
{
    const std::optional<TParts> parts = Split(text);
    if (!parts || parts->Fraction.size() > decimals || !GroupedCorrectly(parts->Whole))
        return std::nullopt;
    const QString whole = Digits(parts->Whole);
    // A lone "-" or "," has no digits at all and is refused, while ",5" reads as 0.5.
    if (whole.isEmpty() && parts->Fraction.isEmpty())
        return std::nullopt;
    if (whole.size() > MaxWholeDigits)
        return std::nullopt;
    // For example, "1 500,5" becomes "1500.5" and ",5" becomes "0.5".
    const QString plain = (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') + parts->Fraction;
    const std::optional<TCurrency> amount = TCurrency::FromText(plain);
    if (!amount)
        return std::nullopt;
    return parts->Negative ? -*amount : *amount;
}

bool TAmountText::IsTypable(const QString &text, int wholeDigits, int decimals)
{
    const std::optional<TParts> parts = Split(text);
    // Neither the grouping nor an empty text is checked here, so "", "-" and "," stand while the
    // user types.
    return parts && Digits(parts->Whole).size() <= wholeDigits && parts->Fraction.size() <= decimals;
}

QString TAmountText::Format(TCurrency amount, int decimals, QChar decimalPoint)
{
    QString text = amount.ToText(decimals);
    const bool negative = text.startsWith(u'-');
    qsizetype end = text.indexOf(u'.');
    if (end < 0)
        end = text.size();
    else
        text[end] = decimalPoint;
    // Spaces are inserted every three digits leftwards from the separator, stopping before the
    // minus. "-1234.50" becomes "-1 234.50" with a no-break space; "-123" gets none because i
    // starts at 1.
    for (qsizetype i = end - 3; i > (negative ? 1 : 0); i -= 3)
        text.insert(i, QChar(0x00A0));
    return text;
}

QChar TAmountText::DecimalPoint(const QLocale &locale)
{
    // Any locale separator other than "," gives '.', since Parse reads only these two.
    return locale.decimalPoint() == u"," ? u',' : u'.';
}
