/*
 * A read-only, four-column table of findings that keeps a copy of the shown list in FFindings.
 * Paint reads that copy to restyle the state cells whenever the palette or style changes, so the
 * icon, colour and weight follow a theme switch without refilling the rows.
 */
#include "health/ui/HealthTable.h"

#include "health/ui/HealthStateLook.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

enum TColumn { colCheck, colState, colValue, colAdvice, colCount };

QTableWidgetItem *NewItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // The flags leave out ItemIsEditable, so cells can be selected but never edited.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

THealthTable::THealthTable(QWidget *parent) : QTableWidget(0, colCount, parent)
{
    setObjectName(u"HealthTable"_s);
    setHorizontalHeaderLabels({u"Проверка"_s, u"Состояние"_s, u"Значение"_s, u"Что сделать"_s});
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setWordWrap(true);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    QHeaderView *header = horizontalHeader();
    // Check and state fit their contents, while value and advice share the remaining width.
    header->setSectionResizeMode(colCheck, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(colState, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(colValue, QHeaderView::Stretch);
    header->setSectionResizeMode(colAdvice, QHeaderView::Stretch);
    // Wrapped texts take the height their new width needs.
    connect(header, &QHeaderView::sectionResized, this, [this] { resizeRowsToContents(); });
}

void THealthTable::Show(const QList<THealthFinding> &findings)
{
    FFindings = findings;
    // Dropping to zero rows first means every row gets fresh items.
    setRowCount(0);
    setRowCount(int(findings.size()));
    for (int row = 0; row < findings.size(); ++row) {
        const THealthFinding &finding = findings[row];
        setItem(row, colCheck, NewItem(finding.Check));
        setItem(row, colState, NewItem(HealthStateText(finding.State)));
        setItem(row, colValue, NewItem(finding.Value));
        setItem(row, colAdvice, NewItem(finding.Advice));
    }
    // Paint must run after the items exist, since it styles the state cells.
    Paint();
    resizeRowsToContents();
}

void THealthTable::changeEvent(QEvent *event)
{
    QTableWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        Paint();
}

void THealthTable::Paint()
{
    // The loop is bounded by both sizes, so it never reaches a row without an item.
    for (int row = 0; row < FFindings.size() && row < rowCount(); ++row) {
        QTableWidgetItem *item = this->item(row, colState);
        const THealthState state = FFindings[row].State;
        item->setIcon(HealthStateIcon(*style(), state));
        item->setForeground(HealthStateColour(state, palette()));
        QFont font = item->font();
        // Bold is set or cleared on every repaint, so a row that stops being a warning or error
        // loses it.
        font.setBold(state == hsWarning || state == hsError);
        item->setFont(font);
    }
}
