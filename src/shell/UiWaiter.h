#pragma once

#include <QList>
#include <QPointer>

#include <functional>

class QEvent;
class QObject;

// The waits of the user-interface thread. A blocking exchange runs on a
// worker thread and a pause on a timer, while a local event loop keeps the
// window painting. User input (mouse, keys, wheel, touch, context menus) is
// swallowed meanwhile, not queued: nothing the user does during an
// operation can start another one, then or afterwards, but for the key that
// abandons an exchange that may be abandoned. A request to close a
// window is refused too, but remembered, so that the window can close once
// its operation has ended.
//
// The handler that waits stays a straight sequence; only the waiting itself
// happens elsewhere. Tests replace Pause so that they never wait.
class TUiWaiter
{
public:
    virtual ~TUiWaiter() = default;

    // Runs the work on a worker thread and returns its result; an exception
    // the work throws is thrown again here.
    bool Run(const std::function<bool()> &work);
    // The same for an exchange the user may abandon (the window's
    // "Прервать", or Escape): abort is then called on this thread and must
    // make the work end soon.
    bool Run(const std::function<bool()> &work, const std::function<void()> &abort);
    // Abandons the abortable work that runs; false when none does.
    bool Abort();
    // True once after a wait that the user abandoned.
    bool TakeAborted();
    // Told when an abortable wait begins (true) and ends (false), so the
    // window can offer to abandon it.
    std::function<void(bool)> AbortableChanged;
    // Whether a key pressed during a wait abandons it (the window's Escape).
    std::function<bool(const QEvent &)> IsAbortKey;
    virtual void Pause(int ms);
    // Lets the window paint what has changed.
    void ProcessPendingEvents();
    // The one control that still takes input while a wait runs (a button
    // that stops a long wait).
    static void LetInputThrough(QObject *control);
    static bool LetsInputThrough(const QObject *control);

    // True when one of the objects (a window, its platform window) was asked
    // to close during a wait; the request is forgotten.
    bool TakeCloseRequest(const QList<const QObject *> &window);

private:
    friend class TInputBlocker;
    QList<QPointer<QObject>> FCloseRequests;
    std::function<void()> FAbort; // of the wait that runs, if it may be abandoned
    bool FAborted = false;
};
