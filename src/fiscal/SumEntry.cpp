/*
 * Wraps TAmountText with the field's own limits: nine rouble digits, two decimals, the MaxSum cap
 * and the rule that a sum must be positive.
 */
#include "fiscal/SumEntry.h"

bool TSumEntry::IsTypable(const QString &text)
{
    return TAmountText::IsTypable(text, MaxLength, Decimals);
}

std::optional<TCurrency> TSumEntry::Parse(const QString &text)
{
    const std::optional<TCurrency> sum = TAmountText::Parse(text, Decimals);
    // MaxSum is in roubles, so it is scaled to TCurrency units before the comparison.
    if (!sum || *sum > TCurrency::FromUnits(MaxSum * TCurrency::Scale))
        return std::nullopt;
    return sum;
}

std::optional<TCurrency> TSumEntry::Accepted(const QString &text)
{
    const std::optional<TCurrency> sum = Parse(text);
    if (!sum || *sum <= TCurrency())
        return std::nullopt;
    return sum;
}

QString TSumEntry::FieldText(TCurrency sum, const QLocale &locale)
{
    return TAmountText::Format(sum, Decimals, TAmountText::DecimalPoint(locale));
}

QString TSumEntry::MemoText(TCurrency sum, const QLocale &locale)
{
    // ToText writes a point, which is replaced here with the locale's decimal separator.
    return sum.ToText(Decimals).replace(u'.', locale.decimalPoint());
}
