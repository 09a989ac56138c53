#pragma once

#include <QList>
#include <QPointer>

#include <functional>

class QObject;

// The waits of the user-interface thread. A blocking exchange runs on a
// worker thread and a pause on a timer, while a local event loop keeps the
// window painting. User input (mouse, keys, wheel, touch, context menus) is
// swallowed meanwhile, not queued: nothing the user does during an
// operation can start another one, then or afterwards. A request to close a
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
    virtual void Pause(int ms);
    // Lets the window paint what has changed.
    void ProcessPendingEvents();
    // The one control that still takes input while a wait runs (a button
    // that stops a long wait).
    static void LetInputThrough(QObject *control);

    // True when one of the objects (a window, its platform window) was asked
    // to close during a wait; the request is forgotten.
    bool TakeCloseRequest(const QList<const QObject *> &window);

private:
    friend class TInputBlocker;
    QList<QPointer<QObject>> FCloseRequests;
};
