#include "health/ui/HealthTable.h"

#include "health/HealthColours.h"

#include <QEvent>
#include <QHeaderView>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

enum TColumn { colCheck, colState, colValue, colAdvice, colCount };

QIcon StateIcon(const QStyle &style, THealthState state)
{
    switch (state) {
    case hsNormal:
        return style.standardIcon(QStyle::SP_DialogApplyButton);
    case hsWarning:
        return style.standardIcon(QStyle::SP_MessageBoxWarning);
    case hsError:
        return style.standardIcon(QStyle::SP_MessageBoxCritical);
    case hsInfo:
        return style.standardIcon(QStyle::SP_MessageBoxInformation);
    case hsNoData:
        break;
    }
    return style.standardIcon(QStyle::SP_MessageBoxQuestion);
}

QTableWidgetItem *NewItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The colour of a state's text on the palette's base colour.
QColor StateColour(THealthState state, const QPalette &palette)
{
    // Dark base: light tones; light base: deep ones.
    const THealthColours colours = HealthColours(state);
    const QString name = palette.color(QPalette::Base).lightness() < 128 ? colours.DarkText : colours.Text;
    return name.isEmpty() ? palette.color(QPalette::Text) : QColor(name);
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
    setRowCount(0);
    setRowCount(int(findings.size()));
    for (int row = 0; row < findings.size(); ++row) {
        const THealthFinding &finding = findings[row];
        setItem(row, colCheck, NewItem(finding.Check));
        setItem(row, colState, NewItem(HealthStateText(finding.State)));
        setItem(row, colValue, NewItem(finding.Value));
        setItem(row, colAdvice, NewItem(finding.Advice));
    }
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
    for (int row = 0; row < FFindings.size() && row < rowCount(); ++row) {
        QTableWidgetItem *item = this->item(row, colState);
        const THealthState state = FFindings[row].State;
        item->setIcon(StateIcon(*style(), state));
        item->setForeground(StateColour(state, palette()));
        QFont font = item->font();
        font.setBold(state == hsWarning || state == hsError);
        item->setFont(font);
    }
}
