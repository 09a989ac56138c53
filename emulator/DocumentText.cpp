/*
 * Builds a document in the register's print markup. User texts pass through Escape, are padded
 * with spaces to the width given at construction and appended to FText with a newline. Tag strings
 * are appended as they stand. Finish returns the accumulated text with the closing tags and leaves
 * FText unchanged. Static helpers turn fixed-point integers into printed decimals.
 */
#include "emulator/DocumentText.h"

TDocumentText::TDocumentText(int width)
    : FWidth(width)
{
}

QString TDocumentText::Escape(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('#'), QStringLiteral("###"));
    return escaped;
}

QString TDocumentText::Money(qint64 hundredths)
{
    // The sign is split off before dividing: -150 gives "-1.50", where the signed value would give
    // "-1" and "-50".
    const QString sign = hundredths < 0 ? QStringLiteral("-") : QString();
    const qint64 value = qAbs(hundredths);
    return sign + QStringLiteral("%1.%2").arg(value / 100).arg(value % 100, 2, 10, QLatin1Char('0'));
}

QString TDocumentText::Quantity(qint64 tenThousandths)
{
    // Three decimals, as the register prints quantities.
    const qint64 thousandths = tenThousandths / 10;
    return QStringLiteral("%1.%2").arg(thousandths / 1000).arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
}

QString TDocumentText::DateTimeText(TDateTime value)
{
    return value.ToQDateTime().toString(QStringLiteral("dd.MM.yy HH:mm"));
}

void TDocumentText::Markup(const QString &markup)
{
    FText += markup + QLatin1Char('\n');
}

void TDocumentText::Line(const QString &text)
{
    // Long texts go on over the next lines.
    QString rest = text;
    // A do-while loop, so an empty text still gives one empty line. With width 32, a 70-character
    // text gives lines of 32, 32 and 6 characters. Escaping happens after cutting, so the printed
    // width stays within the line.
    do {
        Append(Escape(rest.left(FWidth)));
        rest = rest.mid(FWidth);
    } while (!rest.isEmpty());
}

void TDocumentText::Center(const QString &text)
{
    // A text as wide as the line or wider is wrapped instead. Otherwise half the spare space goes
    // on the left: width 32 and 10 characters give 11 spaces.
    if (text.size() >= FWidth)
        return Line(text);
    Append(Escape(QString((FWidth - text.size()) / 2, QLatin1Char(' ')) + text));
}

void TDocumentText::Pair(const QString &left, const QString &right)
{
    const qsizetype gap = FWidth - left.size() - right.size();
    // When the two texts do not fit with one space between them, the left text is wrapped on its
    // own lines and the right text is justified on the next line. rightJustified does not
    // truncate, so an overlong right text stays longer than the width.
    if (gap < 1) {
        Line(left);
        Append(Escape(right.rightJustified(FWidth)));
        return;
    }
    Append(Escape(left + QString(gap, QLatin1Char(' ')) + right));
}

void TDocumentText::Title(const QString &text)
{
    // The large font holds half as many characters.
    const int large = FWidth / 2;
    // Padding is computed for the large font's half width: width 48 gives 24 columns, so a
    // 10-character title gets 7 spaces. The normal font tag follows the newline.
    const QString padded = text.size() >= large ? text : QString((large - text.size()) / 2, QLatin1Char(' ')) + text;
    FText += QStringLiteral("#F2#") + Escape(padded) + QStringLiteral("\n#F1#");
}

void TDocumentText::Separator()
{
    Append(QString(FWidth, QLatin1Char('-')));
}

void TDocumentText::QrCode(const QString &data)
{
    FText += QStringLiteral("#L1##QS4X0Y0D") + Escape(data) + QStringLiteral("##L0#\n");
}

void TDocumentText::Barcode(const QString &digits)
{
    // The digits are printed under the bars and stay in the text.
    FText += QStringLiteral("#GS2X1D") + digits + QStringLiteral("#\n");
}

QString TDocumentText::Finish()
{
    return FText + QStringLiteral("#M3##CM1#");
}

void TDocumentText::Append(const QString &escapedLine)
{
    FText += escapedLine + QLatin1Char('\n');
}
