/*
 * Keeps the user-interface thread waiting on a nested QEventLoop, so the window keeps painting,
 * while work runs on a worker thread or a timer runs out. Each wait creates a TInputBlocker, an
 * application-wide event filter. The filter swallows input, refuses close events and records their
 * receivers in the waiter's FCloseRequests, and lets an abort key call Abort. The abortable Run
 * stores the abort callback in FAbort only for the length of that wait. TakeAborted and
 * TakeCloseRequest afterwards read and reset what the wait recorded.
 */
#include "shell/UiWaiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>

#include <exception>
#include <thread>
#include <utility>

namespace {

// Dynamic property set on a control; when it is true, the blocker passes every event for that
// control through unchanged.
constexpr char InputThroughProperty[] = "zorvInputWhileWaiting";

} // namespace

// Swallows user input to every object while it exists, but for the one
// control let through; close requests are refused and noted.
class TInputBlocker : public QObject
{
public:
    explicit TInputBlocker(TUiWaiter &waiter) : FWaiter(waiter)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TInputBlocker() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Checked before the event type, so a control that is let through also gets its close
        // requests and keys unfiltered.
        if (receiver->property(InputThroughProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::Close:
            event->ignore(); // the window stays open
            // Each receiver is recorded once. The QPointer entry becomes null if the object is
            // destroyed, and TakeCloseRequest then drops it.
            if (!FWaiter.FCloseRequests.contains(receiver))
                FWaiter.FCloseRequests.append(receiver);
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
            // A press is swallowed even when it aborts. Abort does nothing when no abortable wait
            // runs or it has already fired.
            if (FWaiter.IsAbortKey && FWaiter.IsAbortKey(*event))
                FWaiter.Abort();
            return true;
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
            return true;
        default:
            return false;
        }
    }

private:
    TUiWaiter &FWaiter;
};

bool TUiWaiter::Run(const std::function<bool()> &work)
{
    TInputBlocker blocker(*this);
    QEventLoop loop;
    bool result = false;
    std::exception_ptr error;
    // Captures locals by reference; the join below keeps result, error and loop alive until the
    // thread has ended.
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            error = std::current_exception();
        }
        // Queued: reaches the loop even when it has not started yet.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return result;
}

bool TUiWaiter::Run(const std::function<bool()> &work, const std::function<void()> &abort)
{
    FAbort = abort;
    FAborted = false;
    if (AbortableChanged)
        AbortableChanged(true);
    // Scope guard: FAbort is cleared and the end is reported even when Run throws the work's
    // exception again.
    struct TEnd
    {
        TUiWaiter &Waiter;
        ~TEnd()
        {
            Waiter.FAbort = nullptr;
            if (Waiter.AbortableChanged)
                Waiter.AbortableChanged(false);
        }
    } end{*this};
    return Run(work);
}

bool TUiWaiter::Abort()
{
    if (!FAbort || FAborted)
        return false;
    FAborted = true;
    FAbort();
    return true;
}

bool TUiWaiter::TakeAborted()
{
    // Returns the flag and clears it, so a second call returns false.
    return std::exchange(FAborted, false);
}

void TUiWaiter::Pause(int ms)
{
    TInputBlocker blocker(*this);
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void TUiWaiter::LetInputThrough(QObject *control)
{
    control->setProperty(InputThroughProperty, true);
}

bool TUiWaiter::LetsInputThrough(const QObject *control)
{
    return control->property(InputThroughProperty).toBool();
}

void TUiWaiter::ProcessPendingEvents()
{
    TInputBlocker blocker(*this);
    QCoreApplication::processEvents();
}

bool TUiWaiter::TakeCloseRequest(const QList<const QObject *> &window)
{
    bool requested = false;
    // Walks backwards so removeAt does not shift entries not yet visited. Requests from every
    // listed object are consumed, and destroyed receivers are purged on the way.
    for (qsizetype i = FCloseRequests.size() - 1; i >= 0; --i) {
        if (FCloseRequests[i].isNull()) {
            FCloseRequests.removeAt(i);
        } else if (window.contains(FCloseRequests[i].data())) {
            FCloseRequests.removeAt(i);
            requested = true;
        }
    }
    return requested;
}
