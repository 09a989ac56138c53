#pragma once

#include "common/Currency.h"

#include <QLocale>
#include <QString>

#include <optional>

// Amounts and quantities as the user types them, read the same way whatever
// the system's locale: "150,5", "150.5", "150,50", "1 500,50" and "1500"
// are all one reading. A single "," or "." is the decimal separator; spaces
// (also no-break ones) group the whole part in threes. What cannot be read
// exactly is refused rather than guessed: both separators ("1.500,50"),
// a separator twice ("1,5,0"), more decimals than allowed ("150,505"),
// groups that are not threes ("15 00").
class TAmountText
{
public:
    static constexpr int MaxWholeDigits = 14; // the range of TCurrency

    // The amount, also zero or negative; none when the text cannot be read
    // exactly with at most `decimals` decimals.
    static std::optional<TCurrency> Parse(const QString &text, int decimals);
    // Whether the text may stand in a field while it is being typed: it
    // could still become an amount with at most `wholeDigits` digits before
    // the separator and `decimals` after it. Group positions are not checked
    // yet, so a shown amount can be edited anywhere.
    static bool IsTypable(const QString &text, int wholeDigits, int decimals);

    // The amount as the fields show it: `decimals` decimals cut (not
    // rounded, like the register's kopecks), the whole part grouped in
    // threes by no-break spaces, the given decimal separator. Parse reads it
    // back as the same amount.
    static QString Format(TCurrency amount, int decimals, QChar decimalPoint);
    // The locale's decimal separator where it is one that Parse reads, else ".".
    static QChar DecimalPoint(const QLocale &locale);

private:
    struct TParts
    {
        bool Negative = false;
        QString Whole;     // as typed, group spaces included
        QString Fraction;  // digits after the separator
        bool Separator = false;
    };
    // Sign, whole part and fraction; none when a character does not belong
    // to an amount or the separator is ambiguous.
    static std::optional<TParts> Split(const QString &text);
};
