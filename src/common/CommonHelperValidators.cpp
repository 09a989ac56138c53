// Check digits of article codes and format validators.
#include "common/CommonHelper.h"

#include "common/Currency.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool AllDigits(const QString &s)
{
    return std::all_of(s.begin(), s.end(), IsDigit);
}

int DigitAt(const QString &s, qsizetype i)
{
    // The caller must ensure that i is in range and that the character is an ASCII digit; the
    // callers here check the length and AllDigits first.
    return s[i].unicode() - '0';
}

// GS1 modulo 10: from the right end of the data, odd positions weigh 3.
QString Gs1CheckDigit(const QString &data, qsizetype length)
{
    // Returns an empty string for the wrong length or any non-digit, so appending it changes
    // nothing.
    if (data.size() != length || !AllDigits(data))
        return {};
    int sum = 0;
    // The rightmost data digit has fromRight 1 and weight 3. Example: EAN-8 data "9638507" gives
    // 21+0+15+8+9+6+27 = 86, so the check digit is (10-6)%10 = 4.
    for (qsizetype fromRight = 1; fromRight <= length; ++fromRight)
        sum += DigitAt(data, length - fromRight) * (fromRight % 2 == 1 ? 3 : 1);
    // The outer % 10 makes a sum that is already a multiple of 10 give check digit 0 rather than
    // 10.
    return QString::number((10 - sum % 10) % 10);
}

bool Gs1CheckCode(const QString &code, qsizetype length)
{
    if (code.size() != length || !AllDigits(code))
        return false;
    // The digit is recomputed from the first length-1 characters and compared with the last
    // character as text.
    return Gs1CheckDigit(code.left(length - 1), length - 1) == code.right(1);
}

// Digits must hold at least as many characters as there are weights; each weight pairs with the
// digit at the same index.
int WeightedModulo(const QString &digits, std::initializer_list<int> weights)
{
    int sum = 0;
    qsizetype i = 0;
    for (const int weight : weights)
        sum += weight * DigitAt(digits, i++);
    // A remainder of 10 becomes check digit 0. Example: "123456789" gives 2+8+30+12+25+54+28+48+72
    // = 279, and 279 % 11 = 4, so "1234567894" passes.
    return sum % 11 % 10;
}

bool HasIntegerForm(const QString &s)
{
    // Only an optional sign and ASCII digits are allowed, with no spaces. The regular expression
    // is built once and then reused.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    return form.match(s).hasMatch();
}

} // namespace

QString TCommonHelper::CreateEan13CRCSym(const QString &BC)
{
    return Gs1CheckDigit(BC, 12);
}

void TCommonHelper::CreateEan13CRC(QString &BC)
{
    BC += CreateEan13CRCSym(BC);
}

bool TCommonHelper::CheckEan13CRC(const QString &BC)
{
    return Gs1CheckCode(BC, 13);
}

bool TCommonHelper::IsEan13(const QString &BC)
{
    return CheckEan13CRC(BC) && !BC.startsWith(QLatin1String("00000"));
}

QString TCommonHelper::CreateEan8CRCSym(const QString &BC)
{
    return Gs1CheckDigit(BC, 7);
}

void TCommonHelper::CreateEan8CRC(QString &BC)
{
    BC += CreateEan8CRCSym(BC);
}

bool TCommonHelper::CheckEan8CRC(const QString &BC)
{
    return Gs1CheckCode(BC, 8);
}

bool TCommonHelper::IsEan8(const QString &BC)
{
    return CheckEan8CRC(BC);
}

QString TCommonHelper::CreateItf14CRCSym(const QString &BC)
{
    return Gs1CheckDigit(BC, 13);
}

void TCommonHelper::CreateItf14CRC(QString &BC)
{
    BC += CreateItf14CRCSym(BC);
}

bool TCommonHelper::CheckItf14CRC(const QString &BC)
{
    return Gs1CheckCode(BC, 14);
}

bool TCommonHelper::CheckINN(const QString &inn)
{
    if ((inn.size() != 10 && inn.size() != 12) || !AllDigits(inn))
        return false;
    if (inn.size() == 10)
        return WeightedModulo(inn, {2, 4, 10, 3, 5, 9, 4, 6, 8}) == DigitAt(inn, 9);
    // A 12-digit number has two check digits, and the second weighting also covers the first check
    // digit at index 10.
    return WeightedModulo(inn, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == DigitAt(inn, 10)
           && WeightedModulo(inn, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == DigitAt(inn, 11);
}

bool TCommonHelper::CheckIP(const QString &IP)
{
    const QStringList parts = StrToArrays(IP, QStringLiteral("."));
    // A trailing dot gives no empty last item when splitting; it is still no address.
    if (parts.size() != 4 || IP.endsWith(QLatin1Char('.')))
        return false;
    return std::all_of(parts.begin(), parts.end(), [](const QString &part) {
        // Each of the four parts must be a bare integer from 0 to 255; "010" counts as 10 and
        // "256" fails.
        return IsInteger(part) && part.toInt() >= 0 && part.toInt() <= 255;
    });
}

bool TCommonHelper::CheckMAC(const QString &MAC)
{
    // split keeps empty parts, so "aa::bb:cc:dd:ee" has an empty part that fails the length test.
    // An accepted form is "00:1A:2b:3C:4d:5E".
    const QStringList parts = MAC.split(QLatin1Char(':'));
    return parts.size() == 6
           && std::all_of(parts.begin(), parts.end(),
                          [](const QString &part) { return part.size() == 2 && StrIsOnlyHex(part); });
}

bool TCommonHelper::IsInteger(const QString &Str)
{
    bool ok = false;
    if (HasIntegerForm(Str))
        Str.toInt(&ok);
    return ok;
}

bool TCommonHelper::IsInt64(const QString &Str)
{
    bool ok = false;
    if (HasIntegerForm(Str))
        Str.toLongLong(&ok);
    return ok;
}

bool TCommonHelper::IsCurrency(const QString &Str)
{
    // Either separator is taken as the decimal one.
    return TCurrency::FromText(Str).has_value();
}

bool TCommonHelper::StrIsOnlyDigits(const QString &S)
{
    // AllDigits is true for an empty string, so emptiness is rejected explicitly here.
    return !S.isEmpty() && AllDigits(S);
}

bool TCommonHelper::StrIsOnlyHex(const QString &S)
{
    // Letters A-F are accepted in both cases.
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), [](QChar c) {
        return IsDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
               || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}
