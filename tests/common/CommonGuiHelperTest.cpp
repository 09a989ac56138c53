/*
 * Checks TCommonGuiHelper's text measuring and its cutting of text to a pixel width, using named
 * fonts so that widths can be compared.
 */
#include "common/gui/CommonGuiHelper.h"

#include <gtest/gtest.h>

using G = TCommonGuiHelper;

TEST(CommonGuiHelper, MeasuresText)
{
    const QFont font(QStringLiteral("Liberation Sans"), 12);
    EXPECT_EQ(G::GetWidthText(QString(), font), 0);
    EXPECT_GT(G::GetWidthText(QStringLiteral("WWW"), font), G::GetWidthText(QStringLiteral("iii"), font));
    const int line = G::GetHeightText(QStringLiteral("Касса"), font);
    EXPECT_GT(line, 0);
    // An empty string still measures one line high, and a newline adds height.
    EXPECT_EQ(G::GetHeightText(QString(), font), line);
    EXPECT_GT(G::GetHeightText(QStringLiteral("a\nb"), font), line);
}

TEST(CommonGuiHelper, CutsTextToWidth)
{
    const QFont font(QStringLiteral("Liberation Mono"), 12);
    const QString text = QStringLiteral("Зорвик-740Ф кассовый аппарат");
    const int full = G::GetWidthText(text, font);

    EXPECT_EQ(G::CutTextByWidth(text, full + 1, font, true), text); // fits: untouched

    // Cutting keeps a prefix of the text whose width stays below the limit.
    const QString cut = G::CutTextByWidth(text, full / 2, font, false);
    EXPECT_LT(G::GetWidthText(cut, font), full / 2);
    EXPECT_TRUE(text.startsWith(cut));
    const QString withDots = G::CutTextByWidth(text, full / 2, font, true);
    // With dots, the last three characters of the plain cut give way to "...". The monospaced font
    // gives both the same width.
    EXPECT_EQ(withDots, cut.left(cut.size() - 3) + QStringLiteral("..."));

    // At a limit equal to the full width, exactly one character is dropped.
    EXPECT_EQ(G::CutTextByWidth(text, full, font, false).size(), text.size() - 1); // "not less than" cuts
    EXPECT_EQ(G::CutTextByWidth(text, 0, font, true), QString());
    const QString shortCut = G::CutTextByWidth(QStringLiteral("abcd"), G::GetWidthText(QStringLiteral("abc"), font) + 1, font, true);
    EXPECT_EQ(shortCut, QStringLiteral("abc")); // three characters left: no dots
}
