/*
 * Keeps the UI thread in a local event loop during a blocking exchange or a pause, so the window
 * keeps painting. Run, Pause and ProcessPendingEvents each hold a TInputBlocker on the stack,
 * which installs an application-wide event filter for exactly that span and swallows user input.
 * Only objects marked through LetInputThrough still get their input. Run moves the work to a
 * worker thread and carries its result or exception back to the caller.
 */
#include "app/logic/UiWaiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <exception>
#include <thread>

namespace {

constexpr char InputThroughProperty[] = "zorvInputWhileWaiting";

// Swallows user input to every object while it exists.
class TInputBlocker : public QObject
{
public:
    TInputBlocker() { QCoreApplication::instance()->installEventFilter(this); }
    ~TInputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only the marked object itself is let through, not its children.
        if (watched->property(InputThroughProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        // A close request is swallowed too, so no window closes while a wait runs.
        case QEvent::Close:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

bool TUiWaiter::Run(const std::function<bool()> &work)
{
    TInputBlocker blocker;
    QEventLoop loop;
    bool result = false;
    std::exception_ptr error;
    // The worker captures locals by reference; they stay alive because join comes before the
    // function returns.
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: reaches the loop even when it has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Returns once the worker's queued quit has been processed.
    loop.exec();
    worker.join();
    // The work's exception is thrown on the calling thread, after the worker has been joined.
    if (error)
        std::rethrow_exception(error);
    return result;
}

void TUiWaiter::Pause(int ms)
{
    TInputBlocker blocker;
    QEventLoop loop;
    // The timer is bound to the loop, so its quit reaches only this loop.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void TUiWaiter::LetInputThrough(QObject *control)
{
    control->setProperty(InputThroughProperty, true);
}

void TUiWaiter::ProcessPendingEvents()
{
    TInputBlocker blocker;
    // Input already queued is discarded here by the blocker rather than delivered.
    QCoreApplication::processEvents();
}
