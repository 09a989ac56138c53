// Scanned and received codes: keyboard-layout corrections, Base80, numeric
// character references, and the two scramblers.
#include "common/CommonHelper.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

const QChar GroupSeparator(0x1D);

QString GroupSeparatorText()
{
    return QStringLiteral("\\u001d");
}

// The characters on the same keys of the Russian and the US layout. Where a
// character appears twice in the Russian row, its first column counts.
const QString &RussianKeys()
{
    static const QString keys = QStringLiteral("ЙЦУКЕНГШЩЗФЫВАПРОЛДЯЧСМИТЬ"
                                               "Ё/ХЪЖЭ/БЮ,"
                                               "йцукенгшщзфывапролдячсмить"
                                               "ё\\хъжэ\\бю.\"№;:?");
    return keys;
}

const QString &UsKeys()
{
    static const QString keys = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM"
                                               "~|{}:\"|<>?"
                                               "qwertyuiopasdfghjklzxcvbnm"
                                               "`\\[];'\\,./@#$^&");
    return keys;
}

const char Base80Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!\"%&'*+-./_,:;=<>?";

} // namespace

QString TCommonHelper::CorrectEgaisMarkLayout(const QString &Mark)
{
    // The capitals of the Russian row map onto the Latin capitals in order.
    const QString russianCapitals = RussianKeys().left(26);
    QString result = Mark;
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
        const qsizetype at = russianCapitals.indexOf(c);
        if (at >= 0)
            c = UsKeys()[at];
    }
    return result;
}

QString TCommonHelper::CorrectMarkLayout(const QString &Mark)
{
    const bool typedInRussian =
        std::any_of(Mark.begin(), Mark.end(), [](QChar c) { return c.unicode() >= 0x402; });
    if (!typedInRussian) {
        QString result = Mark;
        result.replace(GroupSeparatorText(), GroupSeparator);
        result.replace(QLatin1Char('~'), GroupSeparator);
        return result;
    }
    QString result = Mark;
    for (QChar &c : result) {
        const qsizetype at = RussianKeys().indexOf(c);
        if (at >= 0)
            c = UsKeys()[at];
    }
    // "\u001d" typed in the Russian layout only reads as such now.
    result.replace(GroupSeparatorText(), GroupSeparator);
    return result;
}

long double TCommonHelper::ConvertBase80toBase10(const QString &Base80Value)
{
    long double value = 0;
    for (const QChar c : Base80Value) {
        const char *digit = c.unicode() < 128 && c.unicode() > 0 ? std::strchr(Base80Digits, char(c.unicode())) : nullptr;
        if (!digit)
            return 0;
        value = value * 80 + (digit - Base80Digits);
    }
    return value;
}

void TCommonHelper::ConvertUTF8Chars(QString &Str)
{
    // "&#1040;" .. "&#1103;" and "&#x0410;" .. "&#x044F;": А..я only.
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9A-F]{4}|[0-9]{4});"));
    if (!Str.contains(QLatin1String("&#")))
        return;
    QString result;
    qsizetype copied = 0;
    for (auto it = reference.globalMatch(Str); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString number = match.captured(1);
        const int code = number.startsWith(QLatin1Char('x')) ? number.mid(1).toInt(nullptr, 16) : number.toInt();
        if (code < 0x410 || code > 0x44F)
            continue;
        result += QStringView(Str).mid(copied, match.capturedStart() - copied);
        result += QChar(char16_t(code));
        copied = match.capturedEnd();
    }
    result += QStringView(Str).mid(copied);
    Str = result;
}

void TCommonHelper::ConvertUTF8Chars(QStringList &StrLst)
{
    for (QString &item : StrLst)
        ConvertUTF8Chars(item);
}

QByteArray TCommonHelper::CryptStr(const QByteArray &Str, const QByteArray &Password, bool Decode)
{
    if (Str.isEmpty() || Password.isEmpty())
        return {};
    QByteArray result = Str;
    // Unit i (from 1) pairs with key unit i mod length: the key's first unit
    // comes last in each round.
    for (qsizetype i = 1; i <= result.size(); ++i) {
        const auto key = static_cast<unsigned char>(Password[i % Password.size()]);
        const auto unit = static_cast<unsigned char>(result[i - 1]);
        result[i - 1] = char(Decode ? unit - key : unit + key);
    }
    return result;
}

QString TCommonHelper::CryptStrEx(const QString &Str, const QString &Pass)
{
    if (Str.isEmpty() || Pass.isEmpty())
        return {};
    QString result = Str;
    for (qsizetype i = 1; i <= result.size(); ++i)
        result[i - 1] = QChar(char16_t(result[i - 1].unicode() ^ Pass[i % Pass.size()].unicode()));
    return result;
}
