/*
 * Turns log arguments into text and inserts them into a message. TLogArg::ToText picks the text by
 * the kind stored in the argument, formatting floating-point and money values in the default
 * locale without group separators. FormatMessageArgs scans the message once and replaces each
 * valid "{n}" with the text of argument n.
 */
#include "logging/LogArgs.h"

#include <QLocale>

namespace {

QLocale NumberLocale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Shortest decimal form of the amount: no trailing zeros, no separator for
// whole amounts.
QString CurrencyText(TCurrency value)
{
    // Trailing zeros go first, then a bare point. A text 12.5000 becomes 12.5, and then 12,5 in a
    // locale with a decimal comma; 12.0000 becomes 12.
    QString text = value.ToText(4);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    else
        text.replace(QLatin1Char('.'), NumberLocale().decimalPoint());
    return text;
}

} // namespace

QString TLogArg::ClassName(const QMetaObject *metaObject)
{
    return metaObject ? QString::fromLatin1(metaObject->className()) : QString();
}

QString TLogArg::ToText() const
{
    struct TVisitor
    {
        QString operator()(std::monostate) const { return {}; }
        QString operator()(qint64 v) const { return QString::number(v); }
        QString operator()(quint64 v) const { return QString::number(v); }
        QString operator()(bool v) const { return v ? QStringLiteral("True") : QStringLiteral("False"); }
        QString operator()(QChar v) const { return QString(v); }
        QString operator()(double v) const { return NumberLocale().toString(v, 'g', 15); }
        QString operator()(TCurrency v) const { return CurrencyText(v); }
        QString operator()(const QString &v) const { return v; }
        QString operator()(const QVariant &v) const { return v.toString(); }
    };
    return std::visit(TVisitor(), FValue);
}

QString FormatMessageArgs(const QString &message, const TLogArgs &args)
{
    if (args.empty())
        return message;
    QString result;
    result.reserve(message.size());
    qsizetype pos = 0;
    while (pos < message.size()) {
        const qsizetype open = message.indexOf(QLatin1Char('{'), pos);
        if (open < 0)
            break;
        // "{" + decimal index without leading zeros + "}"
        qsizetype end = open + 1;
        quint64 index = 0;
        // Only ASCII digits count, and at most 18 of them, so index cannot overflow a quint64. A
        // longer run stops on a digit rather than a brace and is not a placeholder.
        while (end < message.size() && message[end].isDigit() && message[end].unicode() < 128 && end - open <= 18) {
            index = index * 10 + (message[end].unicode() - '0');
            ++end;
        }
        const qsizetype digits = end - open - 1;
        // Example with two arguments: in "a {1} {01} {9}" only {1} is replaced. {01} has a leading
        // zero and {9} has no argument, so both stay.
        const bool placeholder = digits > 0 && end < message.size() && message[end] == QLatin1Char('}')
                                 && (digits == 1 || message[open + 1] != QLatin1Char('0')) && index < args.size();
        if (placeholder) {
            result += QStringView(message).mid(pos, open - pos);
            result += args[index].ToText();
            pos = end + 1;
        } else {
            // Only the brace is passed over, so in "{{0}" the first brace is copied and {0} right
            // behind it is still found.
            result += QStringView(message).mid(pos, open + 1 - pos);
            pos = open + 1;
        }
    }
    result += QStringView(message).mid(pos);
    return result;
}
