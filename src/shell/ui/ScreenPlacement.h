#pragma once

#include <QRect>

class QWidget;

// Windows that remember their place, on the screens there are now.

// Where a window of that size sits centred on the primary screen's free area.
QPoint CentredOnPrimaryScreen(const QSize &size);

// The saved place brought back onto the current screens (PlaceOnScreens).
QRect PlaceOnCurrentScreens(const QRect &saved, const QSize &minimum);

// Once the window is shown and its frame is known, moves and shrinks it so
// that the frame, not only the inside, lies within a screen's free area
// (again at every showing; calling it twice changes nothing).
void KeepFrameOnScreen(QWidget *window);
