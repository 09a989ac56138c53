/*
 * A QLayout that owns its items in FItems and places them in rows at their size hints. LayOut
 * serves both setGeometry, which positions the items, and heightForWidth, which only measures. The
 * height reported for a width therefore matches the placement at that width. Empty items are
 * skipped in both passes.
 */
#include "shell/ui/FlowLayout.h"

#include <QStyle>
#include <QWidget>

TFlowLayout::TFlowLayout(QWidget *parent) : QLayout(parent)
{
}

TFlowLayout::~TFlowLayout()
{
    // The layout owns its items; takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item)
{
    FItems.append(item);
}

int TFlowLayout::count() const
{
    return int(FItems.size());
}

QLayoutItem *TFlowLayout::itemAt(int index) const
{
    // value gives null for an index out of range.
    return FItems.value(index);
}

QLayoutItem *TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < FItems.size() ? FItems.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const
{
    return {};
}

bool TFlowLayout::hasHeightForWidth() const
{
    return true;
}

int TFlowLayout::heightForWidth(int width) const
{
    return LayOut(QRect(0, 0, width, 0), false);
}

// As narrow as the widest item: everything else may move to a line of its own.
QSize TFlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : FItems)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// Everything on one line.
QSize TFlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : FItems) {
        if (item->isEmpty())
            continue;
        // Spacing goes only between items, never before the first.
        width += (width > 0 ? Spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    LayOut(rect, true);
}

int TFlowLayout::Spacing() const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget *parent = parentWidget();
    // With no spacing of its own and no parent widget, the gap is 6 pixels.
    return parent ? parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent) : 6;
}

int TFlowLayout::LayOut(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    for (QLayoutItem *item : FItems) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // The x > area.x() test keeps an item that is wider than the area on the current line when
        // it comes first, so no line is ever left empty.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += lineHeight + Spacing();
            lineHeight = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + Spacing();
        lineHeight = std::max(lineHeight, size.height());
    }
    // Height measured from rect's top. For example, top margin 9 and two lines of 20 with spacing
    // 6 give y 35 for line two, so 35+20+9 = 64.
    return y + lineHeight - rect.y() + contentsMargins().bottom();
}
