#pragma once

#include "common/AmountText.h"

#include <QLocale>
#include <QString>

#include <optional>

// The sum field of the cash dialog: what may be typed, how a sum is shown
// and which sums are taken. A sum is read as TAmountText reads every amount,
// whatever the locale; the field shows the locale's decimal separator and
// groups the roubles with no-break spaces, so what it shows reads back as
// the same sum.
class TSumEntry
{
public:
    static constexpr int MaxLength = 9;           // digits of the roubles
    static constexpr qint64 MaxSum = 999999999;   // roubles
    static constexpr int Decimals = 2;

    // A text the field accepts while it is typed: digits, spaces, one
    // separator, a leading minus, at most MaxLength digits before the
    // separator and two after it.
    static bool IsTypable(const QString &text);
    // The sum as written, also zero or negative; none for an empty or
    // malformed text, more than two decimals or more than MaxSum.
    static std::optional<TCurrency> Parse(const QString &text);
    // The sum the dialog takes: greater than zero, else none.
    static std::optional<TCurrency> Accepted(const QString &text);
    // "1 234,50" in a Russian locale, "1 234.50" in an English one.
    static QString FieldText(TCurrency sum, const QLocale &locale = QLocale::system());
    // The sum in a result line: two decimals, no groups ("1234,50").
    static QString MemoText(TCurrency sum, const QLocale &locale = QLocale::system());
};
