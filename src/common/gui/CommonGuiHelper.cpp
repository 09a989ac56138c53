/*
 * Measures text with QFontMetrics and shortens it to fit a width.
 */
#include "common/gui/CommonGuiHelper.h"

#include <QFontMetrics>

#include <algorithm>

int TCommonGuiHelper::GetWidthText(const QString &Text, const QFont &Font)
{
    return QFontMetrics(Font).horizontalAdvance(Text);
}

int TCommonGuiHelper::GetHeightText(const QString &Text, const QFont &Font)
{
    // One line at least, also for an empty text; line breaks add lines.
    const QFontMetrics metrics(Font);
    return std::max(metrics.height(), metrics.boundingRect(QRect(), 0, Text).height());
}

QString TCommonGuiHelper::CutTextByWidth(const QString &Text, int Width, const QFont &Font, bool EndEllipsis)
{
    const QFontMetrics metrics(Font);
    QString text = Text;
    bool cut = false;
    // The loop stops only once the text is strictly narrower than Width, so a Width of 0 or less
    // gives an empty text.
    while (!text.isEmpty() && metrics.horizontalAdvance(text) >= Width) {
        // A surrogate pair is one character.
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate() ? 2 : 1);
        cut = true;
    }
    // The last three kept characters give way to "...", so a cut text keeps its length in
    // characters.
    if (cut && EndEllipsis && text.size() > 3)
        text = text.left(text.size() - 3) + QStringLiteral("...");
    return text;
}
