/*
 * Converts between TCurrency's exact count of ten-thousandths and doubles or text, and scales
 * quantities for the wire. Doubles are rounded to the nearest unit and checked against MaxUnits.
 * Text is parsed by hand one ASCII digit at a time, so a number too large for qint64 or a fifth
 * decimal makes FromText return nothing rather than a rounded amount. ToText works on the
 * magnitude and cuts extra decimals off, so its output never rounds up.
 */
#include "common/Currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<TCurrency> TCurrency::FromDoubleChecked(double value)
{
    // std::nearbyint rounds in the current rounding mode; in the default mode halves go to even.
    // For example, 1.23456 * 10000 = 12345.6 becomes 12346 units.
    const double units = std::nearbyint(value * Scale);
    // Every whole double below MaxUnits + 1 (exactly 10^18) converts exactly;
    // NaN fails the comparison too.
    if (!(std::fabs(units) < static_cast<double>(MaxUnits + 1)))
        return std::nullopt;
    return TCurrency(static_cast<qint64>(units));
}

TCurrency TCurrency::FromDouble(double value)
{
    if (std::isnan(value))
        return TCurrency();
    // NaN has already been handled above, so here only an infinity or an out-of-range magnitude
    // falls back to the limit, and the value's sign picks which limit.
    return FromDoubleChecked(value).value_or(TCurrency(value < 0 ? -MaxUnits : MaxUnits));
}

std::optional<TCurrency> TCurrency::FromText(const QString &text)
{
    const QString t = text.trimmed();
    int pos = 0;
    bool negative = false;
    if (pos < t.size() && (t[pos] == QLatin1Char('-') || t[pos] == QLatin1Char('+'))) {
        negative = t[pos] == QLatin1Char('-');
        ++pos;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    while (pos < t.size() && t[pos].isDigit() && t[pos].unicode() < 128) {
        // Before each digit, parsing stops if whole * 10 + 9 could exceed max / Scale. That keeps
        // whole * Scale plus a fraction of at most 9999 inside qint64.
        if (whole > (std::numeric_limits<qint64>::max() / Scale - 9) / 10)
            return std::nullopt;
        whole = whole * 10 + (t[pos].unicode() - '0');
        ++wholeDigits;
        ++pos;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (pos < t.size() && (t[pos] == QLatin1Char('.') || t[pos] == QLatin1Char(','))) {
        ++pos;
        while (pos < t.size() && t[pos].isDigit() && t[pos].unicode() < 128) {
            // A fifth decimal rejects the whole text; it is not rounded.
            if (++fractionDigits > 4)
                return std::nullopt;
            fraction = fraction * 10 + (t[pos].unicode() - '0');
            ++pos;
        }
    }
    // This rejects trailing characters, and a lone sign or separator with no digits. "5." and ".5"
    // both pass.
    if (pos != t.size() || wholeDigits + fractionDigits == 0)
        return std::nullopt;
    // Pads the fraction to four digits: "-0,5" reads fraction 5 and becomes 5000, so the result is
    // -5000 units.
    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    const qint64 units = whole * Scale + fraction;
    return TCurrency(negative ? -units : units);
}

QString TCurrency::ToText(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    const qint64 magnitude = FUnits < 0 ? -FUnits : FUnits;
    QString result = (FUnits < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / Scale);
    if (decimals > 0) {
        qint64 fraction = magnitude % Scale;
        // Cuts the four-digit fraction down to the requested width. For 1234567 units and
        // ToText(2), the fraction 4567 becomes 45, giving "123.45".
        for (int i = decimals; i < 4; ++i)
            fraction /= 10;
        // rightJustified keeps leading zeros, so 1.05 with two decimals prints fraction 5 as "05".
        result += QLatin1Char('.') + QString::number(fraction).rightJustified(decimals, QLatin1Char('0'));
    }
    return result;
}

qint64 QuantityToWire(double quantity)
{
    // A quantity typed as 1.0005 is 1.000499999... in binary; truncating the
    // product would send 10004. Values within a rounding error of a whole
    // ten-thousandth are taken as that ten-thousandth, the rest truncated.
    const double scaled = quantity * 10000.0;
    const double nearest = std::nearbyint(scaled);
    // The tolerance is a millionth of a ten-thousandth, far below any real input step.
    if (std::fabs(scaled - nearest) < 1e-6)
        return static_cast<qint64>(nearest);
    return static_cast<qint64>(std::trunc(scaled));
}
