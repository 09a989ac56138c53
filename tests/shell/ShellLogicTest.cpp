/*
 * Tests the shell's guard for uncaught errors and the waiter that runs work off the UI thread.
 * TRecordingDialogs implements the dialog service by recording each message as caption|text|icon
 * and answering every other call with a fixed value. TEventCounter counts the posted events of one
 * type, showing whether the waiter's loop delivered them or dropped them.
 */
#include "shell/DialogService.h"
#include "shell/TopLevelGuard.h"
#include "shell/UiWaiter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Qt::Literals::StringLiterals;

class TRecordingDialogs : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override
    {
        Shown << caption + u"|"_s + text + u"|"_s + QString::number(icon);
    }
    // Every question is answered Cancel, and each file dialog returns an empty name.
    TDialogAnswer Ask(const QString &, const QString &, TMessageIcon, TDialogButtons) override { return daCancel; }
    QString OpenFileName(const TFileDialogSpec &) override { return QString(); }
    QString SaveFileName(const TFileDialogSpec &) override { return QString(); }
    void OpenFolder(const QString &) override {}
    bool ExecDialog(QDialog &) override { return false; }

    QStringList Shown;
};

TEST(TopLevelGuardTest, UncaughtErrorsAreShownAndSwallowed)
{
    TRecordingDialogs dialogs;
    // A normal result passes through. A std exception shows its what() text, and any other thrown
    // value shows a general message; both use icon value 2, and the guard returns false.
    EXPECT_TRUE(RunGuarded(dialogs, [] { return true; }));
    EXPECT_FALSE(RunGuarded(dialogs, []() -> bool { throw std::runtime_error("Файл не найден"); }));
    EXPECT_FALSE(RunGuarded(dialogs, []() -> bool { throw 42; }));
    EXPECT_EQ(dialogs.Shown, (QStringList{u"Информация|Файл не найден|2"_s, u"Информация|Непредвиденная ошибка|2"_s}));
}

// Counts the events of one type it receives.
class TEventCounter : public QObject
{
public:
    explicit TEventCounter(QEvent::Type type) : FType(type) {}
    bool event(QEvent *event) override
    {
        if (event->type() == FType)
            ++Count;
        // Passes the event on so normal handling continues.
        return QObject::event(event);
    }
    int Count = 0;

private:
    QEvent::Type FType;
};

TEST(UiWaiterTest, WorkRunsOnAnotherThreadWhileTheLoopServesEvents)
{
    TUiWaiter waiter;
    TEventCounter timerLike(QEvent::User);
    Qt::HANDLE workerThread = nullptr;
    // The work posts one user event from its own thread and then sleeps, so the event is counted
    // only if the waiter keeps serving events while it waits.
    EXPECT_TRUE(waiter.Run([&] {
        workerThread = QThread::currentThreadId();
        QCoreApplication::postEvent(&timerLike, new QEvent(QEvent::User));
        QThread::msleep(50);
        return true;
    }));
    EXPECT_NE(workerThread, QThread::currentThreadId());
    EXPECT_EQ(timerLike.Count, 1) << "delivered while waiting";
    // Run returns the work's result.
    EXPECT_FALSE(waiter.Run([] { return false; }));
}

TEST(UiWaiterTest, UserInputDuringAWaitIsDroppedNotQueued)
{
    TUiWaiter waiter;
    TEventCounter keys(QEvent::KeyPress);
    TEventCounter clicks(QEvent::MouseButtonPress);
    waiter.Run([&] {
        QCoreApplication::postEvent(&keys, new QEvent(QEvent::KeyPress));
        QCoreApplication::postEvent(&clicks, new QEvent(QEvent::MouseButtonPress));
        QThread::msleep(50);
        return true;
    });
    // Processing events after the wait shows that the input was dropped, not just delayed.
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.Count, 0);
    EXPECT_EQ(clicks.Count, 0);

    // Outside a wait, input arrives as usual.
    QCoreApplication::postEvent(&keys, new QEvent(QEvent::KeyPress));
    QCoreApplication::processEvents();
    EXPECT_EQ(keys.Count, 1);
}

TEST(UiWaiterTest, AnErrorOfTheWorkReachesTheCaller)
{
    TUiWaiter waiter;
    // An exception thrown on the worker thread is rethrown from Run.
    EXPECT_THROW(waiter.Run([]() -> bool { throw std::runtime_error("boom"); }), std::runtime_error);
}

} // namespace
