/*
 * Picks the screen that overlaps a saved window rectangle most and fits the rectangle inside it.
 */
#include "shell/WindowPlacement.h"

#include <algorithm>

namespace {

qint64 Area(const QRect &rect)
{
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

} // namespace

QRect PlaceOnScreens(const QRect &saved, const QList<QRect> &available, const QSize &minimum)
{
    if (available.isEmpty())
        return QRect(saved.topLeft(), saved.size().expandedTo(minimum));
    // max_element keeps the first of equal maxima, so when no screen overlaps at all the first
    // screen wins.
    const QRect screen = *std::max_element(available.begin(), available.end(), [&saved](const QRect &a, const QRect &b) {
        return Area(a & saved) < Area(b & saved);
    });
    const QSize size = saved.size().boundedTo(screen.size()).expandedTo(minimum);
    // std::max keeps the upper bound at least at the screen's left. For example, with a screen
    // spanning 0..1919, width 800 and saved left 1500, the bound is 1120, so left becomes 1120.
    const int left = std::clamp(saved.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    const int top = std::clamp(saved.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    return QRect(QPoint(left, top), size);
}
