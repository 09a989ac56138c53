/*
 * A read-only plain-text view whose FLineCount counts the lines added through AddLine. Lines can
 * therefore tell an empty memo from one that holds a single empty line.
 */
#include "shell/ui/Memo.h"

#include <QFontDatabase>
#include <QTextCursor>

TMemo::TMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setFont(MonospaceFont());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QFont TMemo::MonospaceFont()
{
    const QString family = QFontDatabase::families().contains(QStringLiteral("Courier New"))
                               ? QStringLiteral("Courier New")
                               : QStringLiteral("Liberation Mono");
    QFont font(family, 9);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

void TMemo::Clear()
{
    clear();
    // Reset together with the text; AddLine uses it to decide whether to start a new block.
    FLineCount = 0;
}

void TMemo::AddLine(const QString &line)
{
    // The first line goes into the empty document's own paragraph; an empty
    // first line still counts as a line.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (FLineCount > 0)
        cursor.insertBlock();
    cursor.insertText(line);
    ++FLineCount;
}

void TMemo::AddLines(const QStringList &lines)
{
    for (const QString &line : lines)
        AddLine(line);
}

QStringList TMemo::Lines() const
{
    // A memo with no lines and one with a single empty line both have empty plain text, so the
    // count decides. Zero gives an empty list; otherwise there is one entry per line.
    return FLineCount == 0 ? QStringList() : toPlainText().split(QLatin1Char('\n'));
}
