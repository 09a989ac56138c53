/*
 * Turns print markup into plain text by repeated whole-text searches. "###" is first hidden as
 * U+0001. Each pass then removes one tag, trying the letters in the order PFMCLQEB, or else
 * removes one "#G...D" span. When nothing is left, hidden hashes come back and LF becomes CR LF.
 */
#include "LiteralPrintMarkup.h"

QString LiteralConvertPrintMarkup(QString text)
{
    text.replace(QStringLiteral("###"), QString(QChar(0x0001)));
    for (;;) {
        bool removed = false;
        for (const QChar letter : QStringLiteral("PFMCLQEB")) {
            const qsizetype start = text.indexOf(QString(QChar(u'#')) + letter);
            if (start < 0)
                continue;
            const qsizetype close = text.indexOf(QChar(u'#'), start + 2);
            // A tag without a closing hash ends all conversion and keeps the rest as it stands,
            // even if tags of lower rank remain.
            if (close < 0)
                goto done;
            text.remove(start, close - start + 1);
            // An F tag leaves a line feed where it stood, unless it began at index 0 or 1 or right
            // after a line feed; "Итог#F2#1500.00" becomes "Итог\n1500.00".
            if (letter == u'F' && !(start < 2 || text.at(start - 1) == u'\n'))
                text.insert(start, QChar(u'\n'));
            removed = true;
            break;
        }
        if (removed)
            continue;
        const qsizetype start = text.indexOf(QStringLiteral("#G"));
        if (start < 0)
            break;
        const qsizetype close = text.indexOf(QChar(u'D'), start + 2);
        if (close < 0)
            break;
        text.remove(start, close - start + 1);
        if (const qsizetype hash = text.indexOf(QChar(u'#')); hash >= 0)
            text.remove(hash, 1);
    }
done:
    text.replace(QChar(0x0001), QChar(u'#'));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text;
}
