/*
 * Keeps windows on the screens that exist now: saved rectangles are checked against each screen's
 * free area through PlaceOnScreens. A filter object attached to a window refits its outer frame
 * every time the window is shown in its normal state.
 */
#include "shell/ui/ScreenPlacement.h"

#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

QPoint CentredOnPrimaryScreen(const QSize &size)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    // With no primary screen, an area of the window's own size at the origin places the window at
    // 0,0.
    const QRect area = primary ? primary->availableGeometry() : QRect(QPoint(0, 0), size);
    return area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2);
}

QRect PlaceOnCurrentScreens(const QRect &saved, const QSize &minimum)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return PlaceOnScreens(saved, screens, minimum);
}

namespace {

class TFrameKeeper final : public QObject
{
public:
    explicit TFrameKeeper(QWidget *window) : QObject(window), FWindow(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == FWindow && event->type() == QEvent::Show && !FWindow->isMaximized() && !FWindow->isFullScreen())
            Fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void Fit()
    {
        const QRect frame = FWindow->frameGeometry();
        // The frame's extra size over the inside: a 1000×700 frame around a 990×670 window gives
        // 10×30. It is added to the minimum and then removed before resize, because resize takes
        // the inside size.
        const QSize border = frame.size() - FWindow->size();
        const QRect placed = PlaceOnCurrentScreens(frame, FWindow->minimumSize() + border);
        if (placed == frame)
            return;
        FWindow->resize(placed.size() - border);
        FWindow->move(placed.topLeft());
    }

    QWidget *FWindow;
};

} // namespace

void KeepFrameOnScreen(QWidget *window)
{
    const QString name = QStringLiteral("FrameKeeper");
    // The child's object name marks an already watched window, so a second call adds no second
    // filter.
    if (!window->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        (new TFrameKeeper(window))->setObjectName(name);
}
