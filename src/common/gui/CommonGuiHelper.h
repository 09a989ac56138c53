#pragma once

#include <QFont>
#include <QString>

// The text helpers that need a font, kept apart so that everything else of
// the helper library builds without Qt Gui.
class TCommonGuiHelper
{
public:
    TCommonGuiHelper() = delete;

    // Pixels the text takes with the font; the height is that of one line
    // (more with line breaks).
    static int GetWidthText(const QString &Text, const QFont &Font);
    static int GetHeightText(const QString &Text, const QFont &Font);
    // Removes characters from the end until the text is narrower than Width;
    // with EndEllipsis a shortened text longer than three characters ends in
    // "...".
    static QString CutTextByWidth(const QString &Text, int Width, const QFont &Font, bool EndEllipsis);
};
