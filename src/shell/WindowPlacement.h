#pragma once

#include <QList>
#include <QRect>

// Where a window saved at `saved` comes back: on the screen whose available
// area holds most of it (the first screen when none does), no larger than
// that area, no smaller than `minimum` and moved inside it. The saved rect
// may come from another monitor set-up or a hand-edited settings file.
QRect PlaceOnScreens(const QRect &saved, const QList<QRect> &available, const QSize &minimum);
