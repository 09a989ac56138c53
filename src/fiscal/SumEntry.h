#pragma once

#include "common/Currency.h"

#include <QLocale>
#include <QString>

#include <optional>

// The sum field of the cash dialog: what may be typed, how a sum is shown
// and which sums are taken. The locale gives the separators: the field
// shows the locale's decimal and group separators, and both "." and ","
// are read as the decimal separator unless one of them is the locale's
// group separator.
class TSumEntry
{
public:
    static constexpr int MaxLength = 9;           // digits of the roubles
    static constexpr qint64 MaxSum = 999999999;   // roubles
    static constexpr int Decimals = 2;

    // A text the field accepts while it is typed: digits, separators, a
    // leading minus, at most MaxLength digits before the decimal separator
    // and two after it. Group separators do not count, so a shown sum can
    // always be edited.
    static bool IsTypable(const QString &text, const QLocale &locale = QLocale::system());
    // The sum as written, also zero or negative; none for an empty or
    // malformed text, more than two decimals or more than MaxSum.
    static std::optional<TCurrency> Parse(const QString &text, const QLocale &locale = QLocale::system());
    // The sum the dialog takes: greater than zero, else none.
    static std::optional<TCurrency> Accepted(const QString &text, const QLocale &locale = QLocale::system());
    // "1 234,50" in a Russian locale, "1,234.50" in an English one.
    static QString FieldText(TCurrency sum, const QLocale &locale = QLocale::system());
    // The sum in a result line: two decimals, no groups ("1234,50").
    static QString MemoText(TCurrency sum, const QLocale &locale = QLocale::system());

private:
    // Group separators and spaces removed, the decimal separator made ".".
    static QString Plain(const QString &text, const QLocale &locale);
};
