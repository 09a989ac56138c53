/*
 * Checks ConvertPrintMarkup three ways: against a table of hand-made cases, against a whole
 * receipt, and against LiteralConvertPrintMarkup on 60000 generated texts. The table is also run
 * through the literal version, so both are held to the same expectations.
 */
#include "LiteralPrintMarkup.h"
#include "common/PrintMarkup.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// One table row: a name reported on failure, the UTF-8 markup, and the expected text with CR LF
// line ends.
struct TMarkupCase
{
    const char *Name;
    const char *Markup;
    const char *Text;
};

// The expectations follow the ranking. In "#Fx#Py#z" the P tag at index 3 goes first, up to the
// hash at 6, which leaves "#Fxz". The F tag there has no closing hash, so conversion stops.
const TMarkupCase MarkupCases[] = {
    {"literal hash", "a###b", "a#b"},
    {"four hashes keep one plain hash", "x####y", "x##y"},
    {"font tag at the very start adds no line", "#F8#    Спасибо за покупку!", "    Спасибо за покупку!"},
    {"font tag inside a line starts a new one", "Итог#F2#1500.00", "Итог\r\n1500.00"},
    {"font tag after one character adds no line", "a#F2#b", "ab"},
    {"font tag after a line feed adds no second one", "ab\n#F2#cd", "ab\r\ncd"},
    {"every tag letter", "#P/base/pic/ilogo.bmp##M3##C##L##Q1#x#E##B1#y", "xy"},
    {"a tag formed by a removal", "##Px#Qy#z", "z"},
    {"higher rank first, so the closing hash changes", "#Fx#Py#z", "#Fxz"},
    {"missing closing hash keeps the rest", "#C#x#Ly", "x#Ly"},
    {"G ends at D and takes the first hash", "x#GS2D1234#y", "x1234y"},
    {"G takes a hash before it", "#x#GaDb", "xb"},
    {"G without D stops", "ab#Gxyz", "ab#Gxyz"},
    {"QR markup disappears with its text", "#QS4X10Y0DA###B#", ""},
    {"line feeds become CR LF", "a\nb\n", "a\r\nb\r\n"},
    {"lower-case letters are no tags", "#f2#a", "#f2#a"},
};

TEST(PrintMarkupTest, ConvertsTheMarkupCases)
{
    for (const TMarkupCase &c : MarkupCases) {
        const QString markup = QString::fromUtf8(c.Markup);
        EXPECT_EQ(ConvertPrintMarkup(markup).toStdString(), c.Text) << c.Name;
        // The yardstick agrees with the hand-made expectations.
        EXPECT_EQ(LiteralConvertPrintMarkup(markup).toStdString(), c.Text) << c.Name;
    }
}

TEST(PrintMarkupTest, ReceiptDocumentBecomesText)
{
    // "#F2#" goes before "#C#": it follows "#C#", so it starts a line there.
    const QString markup = QStringLiteral("#P/base/pic/ilogo.bmp#\n#C##F2#КАССОВЫЙ ЧЕК\n#L#Приход\n"
                                          "Товар 1#F1#1.00\n#QS4X0Y0Dt=20251127T1530&s=1.00#\n#F8#Спасибо!\n#M3##CM1#");
    EXPECT_EQ(ConvertPrintMarkup(markup),
              QStringLiteral("\r\n\r\nКАССОВЫЙ ЧЕК\r\nПриход\r\nТовар 1\r\n1.00\r\n\r\nСпасибо!\r\n"));
}

// Texts made mostly of tag characters, so that tags form after removals,
// closing characters go missing and "#G" meets hashes on both sides.
QString RandomMarkup(QRandomGenerator &random, int maxLength)
{
    // Hashes and tag letters dominate this alphabet, and D appears twice so that G spans often
    // close. U+0001 is included so that texts already holding the placeholder get compared too.
    static const QString Alphabet = QStringLiteral("####PFMCLQEBGDD\n\nxy ") + QChar(0x0001);
    const int length = int(random.bounded(maxLength + 1));
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(Alphabet.at(random.bounded(Alphabet.size())));
    return text;
}

TEST(PrintMarkupTest, AgreesWithTheLiteralAlgorithmOnGeneratedTexts)
{
    // A fixed seed generates the same texts on every run, so a failure can be reproduced.
    QRandomGenerator random(20251127);
    for (int i = 0; i < 60000; ++i) {
        // The first 50000 texts are at most 24 characters long, and the rest at most 400.
        const QString markup = RandomMarkup(random, i < 50000 ? 24 : 400);
        const QString expected = LiteralConvertPrintMarkup(markup);
        const QString actual = ConvertPrintMarkup(markup);
        // Only the first disagreement is reported, with markup, expected and actual text, and the
        // loop stops there.
        if (actual != expected) {
            ADD_FAILURE() << "markup: " << markup.toStdString() << "\nexpected: " << expected.toStdString()
                          << "\nactual:   " << actual.toStdString();
            return;
        }
    }
}

} // namespace
