#pragma once

#include "common/DateTime.h"

#include <QString>
#include <QStringList>

// A document in the register's print markup, laid out for the paper: texts
// are escaped ("#" becomes "###"), aligned with spaces and cut into lines of
// the paper's width; tags switch fonts, print pictures and codes, feed and
// cut.
class TDocumentText
{
public:
    // Characters per line of the normal font on 80 mm and on 57 mm paper.
    static constexpr int WideLine = 48;
    static constexpr int NarrowLine = 32;

    explicit TDocumentText(int width);

    static QString Escape(const QString &text);
    // Hundredths as "1500.50"; ten-thousandths as "1.500".
    static QString Money(qint64 hundredths);
    static QString Quantity(qint64 tenThousandths);
    static QString DateTimeText(TDateTime value);   // "27.11.25 15:30"

    // Markup as it stands (a configured receipt header, for example).
    void Markup(const QString &markup);
    void Line(const QString &text);
    void Center(const QString &text);
    // The left text, the right text at the end of the line.
    void Pair(const QString &left, const QString &right);
    void Title(const QString &text);                // large, centred
    void Separator();
    void QrCode(const QString &data);
    void Barcode(const QString &digits);
    // Feed and cut: the end of every document.
    QString Finish();

    int Width() const { return FWidth; }

private:
    void Append(const QString &escapedLine);

    int FWidth;
    QString FText;
};
