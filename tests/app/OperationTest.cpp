/*
 * Tests TOperation, the object the main window creates around one exchange with the register.
 * While it lives, the window shows a heading and an activity line, a wait cursor and disabled
 * controls; once it is destroyed, all of that is undone, even when a command throws. Each test
 * gets a new main form connected to a register host whose answer delays, refused or dropped
 * commands and command log the tests control, plus a waiter that records pauses and changes to
 * abortable waits. The cases cover clicks and close requests during an operation, abandoning a
 * long exchange with or without an outcome probe, errors shown in message boxes, refusals, and the
 * trace switch.
 */
#include "support/MainFormFixture.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Operation.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <stdexcept>

namespace {

using namespace Qt::Literals::StringLiterals;

class OperationTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        NewForm();
        // Clears the host's command log, so the command lists checked below contain only what the
        // test itself sends.
        Host.Faults().ClearTraffic();
    }

    // The spec most tests use: output goes to the state memo, and the navigation tree and the
    // read-state button are locked for the run.
    TOperationSpec MemoSpec()
    {
        return {.Memo = Find<TMemo>(u"StateMemo"_s),
                .LockSet = {Form->NavTree(), Find<QPushButton>(u"ReadStateButton"_s)},
                .Heading = u"Чтение ..."_s,
                .Activity = u"Чтение данных"_s};
    }

    // Checks that the locked controls are enabled again, panel 3 is empty, no override cursor is
    // left and no operation is still marked as running.
    void ExpectRestored()
    {
        EXPECT_TRUE(Form->NavTree()->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(u"ReadStateButton"_s)->isEnabled());
        EXPECT_EQ(Panel(3), QString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // TryBeginOperation succeeds only when no operation is running. The following EndOperation
        // undoes it, so the check itself leaves nothing begun.
        EXPECT_TRUE(Form->TryBeginOperation()) << "no operation is left running";
        Form->EndOperation();
    }
};

TEST_F(OperationTest, WhileRunningTheWindowShowsHeadingActivityLockAndBusyCursor)
{
    TOperation op(*Form, MemoSpec());
    // The memo gets a blank line and then the heading, already at construction.
    EXPECT_EQ(Find<TMemo>(u"StateMemo"_s)->Lines(), (QStringList{QString(), u"Чтение ..."_s}));
    EXPECT_EQ(Panel(3), u"  Чтение данных ..."_s);
    EXPECT_FALSE(Form->NavTree()->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(u"ReadStateButton"_s)->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // MemoSpec leaves PauseFirst at its default, and one pause of 350 ms is recorded as soon as
    // the operation is built.
    EXPECT_EQ(Waiter.Pauses, QList<int>{350});
}

TEST_F(OperationTest, AnErrorRaisedInsideACommandStillRestoresTheWindow)
{
    // The exception leaves the block, so op is destroyed during stack unwinding; the checks after
    // it show that its destructor does the restoring.
    EXPECT_THROW(
        {
            TOperation op(*Form, MemoSpec());
            ASSERT_TRUE(op.Open());
            op.Run([](TQZFRZorv740Protocol &) -> bool { throw std::runtime_error("unexpected"); });
        },
        std::runtime_error);
    ExpectRestored();
    // The connection was closed as well: a new operation works.
    Find<QPushButton>(u"ReadStateButton"_s)->click();
    EXPECT_GT(Find<TMemo>(u"StateMemo"_s)->Lines().size(), 20);
}

// Everything that could start another operation is shown disabled while
// one runs, whatever the operation's own lock set; a click there reaches
// nothing, and afterwards the window is as it was.
TEST_F(OperationTest, AClickDuringAnOperationStartsNothing)
{
    // Each answer is delayed by 300 ms, which keeps the operation running when the 100 ms timer
    // fires.
    Host.Faults().SetAnswerDelayMs(300);
    auto *button = Find<QPushButton>(u"ReadShiftStateButton"_s); // its lock set is empty
    Form->SelectNavNode(static_cast<QTreeWidget *>(Form->NavTree()), ptShift);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    auto *lockedWrite = Find<QPushButton>(u"ParamOptionsWriteButton"_s); // locked until its page is read
    ASSERT_FALSE(lockedWrite->isEnabled());
    const QList<QWidget *> starters = {button,
                                       Find<QPushButton>(u"OpenShiftButton"_s),
                                       Find<QPushButton>(u"SetupButton"_s),
                                       Find<QPushButton>(u"AboutButton"_s),
                                       Find<QWidget>(u"SelectKktButton"_s),
                                       Form->NavTree()};
    const auto enabled = [&starters] {
        QStringList names;
        for (QWidget *starter : starters)
            if (starter->isEnabled())
                names.append(starter->objectName());
        return names;
    };

    int presses = 0;
    QObject::connect(button, &QPushButton::pressed, [&] { ++presses; });
    bool clickedDuringOperation = false;
    int pressesReachingTheButton = -1;
    QStringList enabledDuringOperation{u"not looked at"_s};
    QTimer::singleShot(100, Form.get(), [&] {
        // Panel 3 holds the activity text only while an operation runs, so a non-empty panel shows
        // that the timer fired during the operation.
        clickedDuringOperation = !Panel(3).isEmpty();
        enabledDuringOperation = enabled();
        const int before = presses;
        QTest::mouseClick(button, Qt::LeftButton); // user input: dropped before the button sees it
        pressesReachingTheButton = presses - before;
        button->click(); // a direct call: refused, one operation at a time
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::qWait(50); // a queued click would arrive now
    EXPECT_TRUE(clickedDuringOperation);
    EXPECT_EQ(pressesReachingTheButton, 0);
    // Only one session's commands are logged, so neither click during the operation sent a second
    // exchange.
    EXPECT_EQ(Host.Faults().Commands(), (QStringList{u"OpenSession"_s, u"GetStatus"_s, u"CloseSession"_s}));
    // One pause only: no second operation began.
    EXPECT_EQ(Waiter.Pauses.size(), 1);
    EXPECT_EQ(Find<TMemo>(u"ShiftMemo"_s)->Lines().value(1), u"Смена открыта              :  Нет"_s);
    // Not one starter was enabled during the operation, not even the button whose own lock set is
    // empty.
    EXPECT_EQ(enabledDuringOperation, QStringList());
    // Afterwards every starter is enabled again.
    EXPECT_EQ(enabled().size(), starters.size());
    EXPECT_FALSE(lockedWrite->isEnabled()) << "a button its page keeps disabled stays so";
}

// A long exchange can be abandoned, by Escape or by "Прервать" (the one
// control that takes input meanwhile); the error then says that the
// outcome is unknown. The register took the command: it answers late.
TEST_F(OperationTest, ALongExchangeCanBeAbandonedAndItsOutcomeIsUnknown)
{
    Form->SelectNavNode(static_cast<QTreeWidget *>(Form->NavTree()), ptShift);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    auto *abort = Find<QPushButton>(u"AbortButton"_s);
    const std::function<void()> ways[] = {
        [&] { QTest::keyClick(Form.get(), Qt::Key_Escape); },
        [&] { abort->click(); },
    };
    for (const auto &abandon : ways) {
        // A ten-minute answer delay means the exchange can end only by being abandoned.
        Host.Faults().SetAnswerDelayMs(600000);
        // The second exchange is the session's, which the register holds.
        const auto windowHook = Waiter.AbortableChanged;
        int waits = 0;
        Waiter.AbortableChanged = [&](bool waiting) {
            windowHook(waiting);
            // The abandon is queued rather than called here, so it runs from the wait's event loop
            // after the hook returns.
            if (waiting && ++waits == 2)
                QMetaObject::invokeMethod(Form.get(), abandon, Qt::QueuedConnection);
        };
        // click() returns only once the operation has ended, so the checks below see the final
        // state.
        Find<QPushButton>(u"ReadShiftStateButton"_s)->click();
        // Puts the window's hook back, so the next way starts counting from zero.
        Waiter.AbortableChanged = windowHook;
        EXPECT_EQ(Find<TMemo>(u"ShiftMemo"_s)->Lines(),
                  (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString(),
                               u"(-1) Обмен с ККТ прерван пользователем"_s, QString(),
                               u"Обмен прерван пользователем: выполнила ли ККТ команду, неизвестно. Проверьте "
                               u"состояние ККТ, прежде чем повторять операцию."_s}));
        EXPECT_TRUE(abort->isHidden());
        ExpectRestored();
        // The register answers at once again for the rest of the test.
        Host.Faults().SetAnswerDelayMs(0);
    }
}

// An abandoned command with an outcome probe: the probe asks the register
// on a connection of its own, and its line takes the place of "unknown".
TEST_F(OperationTest, AnAbandonedCommandWithAProbeIsFollowedByWhatTheRegisterSays)
{
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    auto *abort = Find<QPushButton>(u"AbortButton"_s);
    const auto windowHook = Waiter.AbortableChanged;
    int waits = 0;
    // waits counts each start of an abortable wait. The delay is switched on only after the second
    // wait ends, so only the command's answer is held back.
    Waiter.AbortableChanged = [&](bool waiting) {
        windowHook(waiting);
        // Connect, session, then the command, whose answer is held back.
        if (!waiting && waits == 2)
            Host.Faults().SetAnswerDelayMs(600000);
        if (waiting && ++waits == 3)
            QMetaObject::invokeMethod(Form.get(), [&] {
                // Abandoned once the register has the request.
                QDeadlineTimer limit(5000);
                // Polls every millisecond for up to five seconds, blocking this thread. If the
                // deadline passes, the click happens anyway and the checks below fail.
                while (!Host.Faults().Commands().contains(u"GetCommonInfo"_s) && !limit.hasExpired())
                    QThread::msleep(1);
                abort->click();
                // Cleared right after the abort, so the probe's own connection gets prompt
                // answers.
                Host.Faults().SetAnswerDelayMs(0);
            }, Qt::QueuedConnection);
    };
    const TOutcomeProbe probe{
        .KktNum = u"07400012345678"_s,
        .StatusMembers = {u"shiftInfo.num"_s},
        .Judge = [](const TQZFRZorv740Protocol &client) {
            // The probe reads the status on its own connection. Judge turns it into okDone with
            // the shift number, which the expected memo below shows as 42.
            return TOutcome{okDone, u"Смена № "_s + QString::number(client.StatusInfo().ShiftInfo.Num)};
        },
        .CheckFirst = u"смену"_s};
    TOutcomeKind probed = okUnknown;
    {
        TOperation op(*Form, MemoSpec());
        ASSERT_TRUE(op.Open());
        // Run returns false because the command was abandoned, even though the probe then judged
        // it done.
        EXPECT_FALSE(op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); },
                            TFailureHeadline::Link, probe));
        probed = op.ProbedOutcome();
    }
    Waiter.AbortableChanged = windowHook;
    EXPECT_EQ(probed, okDone);
    EXPECT_EQ(Find<TMemo>(u"StateMemo"_s)->Lines(),
              (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString(), u"(-1) Обмен с ККТ прерван пользователем"_s,
                           QString(), u"Смена № 42"_s}));
    // One GetCommonInfo in the log: the probe read the status and did not repeat the command.
    EXPECT_EQ(Host.Faults().Commands().count(u"GetCommonInfo"_s), 1);
    ExpectRestored();
}

TEST_F(OperationTest, TheFocusReturnsToTheButtonThatStartedTheOperation)
{
    auto *button = Find<QPushButton>(u"ReadStateButton"_s);
    Form->SelectNavNode(static_cast<QTreeWidget *>(Form->NavTree()), ptState);
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    button->setFocus();
    // Space on a focused push button clicks it, so the operation starts from the keyboard.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_GT(Find<TMemo>(u"StateMemo"_s)->Lines().size(), 20) << "the operation ran";
    // The button lost focus while it was disabled; the window gives it back once the operation
    // ends.
    EXPECT_EQ(Form->focusWidget(), button);
}

TEST_F(OperationTest, ClosingDuringAnOperationClosesTheWindowOnceItHasEnded)
{
    // As the window manager asks (the platform window) and as a program asks.
    const std::function<void()> requests[] = {
        [&] { QCoreApplication::postEvent(Form->windowHandle(), new QCloseEvent); },
        [&] { Form->close(); },
    };
    for (const auto &request : requests) {
        Host.Faults().SetAnswerDelayMs(200);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        bool openDuringOperation = false;
        // At 100 ms the operation is still waiting on its 200 ms answer. The close is requested
        // then, and 20 ms later the test checks that the window is still open and still busy.
        QTimer::singleShot(100, Form.get(), [&] {
            request();
            QTimer::singleShot(20, Form.get(), [&] { openDuringOperation = Form->isVisible() && !Panel(3).isEmpty(); });
        });
        Find<QPushButton>(u"ReadStateButton"_s)->click();
        EXPECT_TRUE(openDuringOperation);
        EXPECT_GT(Find<TMemo>(u"StateMemo"_s)->Lines().size(), 20) << "the operation ran to its end";
        // The close happens only after the operation ends, so the test waits up to two seconds for
        // the window to hide.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->isVisible(); }, 2000)) << "the close was lost";
        // A normal close stores the width of 880. It is reset to 0 afterwards, so the second
        // request has to store it again.
        EXPECT_EQ(Settings.ReadInteger(u"MainForm"_s, u"Width"_s, 0), 880) << "closed the normal way";
        Settings.WriteInteger(u"MainForm"_s, u"Width"_s, 0);
    }
}

TEST_F(OperationTest, MessageBoxFormOfTheErrors)
{
    {
        // The only listed register points at a refused port, so connecting fails.
        ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Касса"_s, RefusedPort())}));
        Form->SelectKkt(1);
        TOperation op(*Form, {.Activity = u"Запись"_s});
        EXPECT_FALSE(op.Open());
    }
    // The spec has no memo, so each error goes to a message box instead.
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Информация"_s);
    // The headline and the coded error line are separated by a blank line with CRLF line ends.
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Нет связи с ККТ\r\n\r\n(-1) "_s));
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);

    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Касса"_s)}));
    Form->SelectKkt(1);
    // Every GetStatus is refused with code 211, so both of the next operations fail on it.
    Host.Faults().RefuseCommand(u"GetStatus"_s, 211, u"Принтер не готов"_s);
    {
        TOperation op(*Form, {.Activity = u"Запись"_s});
        ASSERT_TRUE(op.Open());
        EXPECT_FALSE(op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }));
    }
    {
        TOperation op(*Form, {.Activity = u"Запись"_s});
        ASSERT_TRUE(op.Open());
        // TFailureHeadline::None drops the headline and leaves only the coded line, as the third
        // message shows.
        EXPECT_FALSE(op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); },
                            TFailureHeadline::None));
    }
    ASSERT_EQ(Dialogs.Messages.size(), 3);
    EXPECT_EQ(Dialogs.Messages[1].Text, u"Ошибка связи с ККТ\r\n\r\n(211) Принтер не готов"_s);
    EXPECT_EQ(Dialogs.Messages[2].Text, u"(211) Принтер не готов"_s);
}

TEST_F(OperationTest, ARefusalIsShownAsTextAndClosesTheSession)
{
    {
        TOperation op(*Form, MemoSpec());
        ASSERT_TRUE(op.Open());
        ASSERT_TRUE(op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }));
        // Refuse writes the given text as the memo's result and ends the session, so CloseSession
        // follows the single command in the log.
        op.Refuse(u"Смена уже открыта"_s);
    }
    EXPECT_EQ(Find<TMemo>(u"StateMemo"_s)->Lines(), (QStringList{QString(), u"Смена уже открыта"_s}));
    EXPECT_EQ(Host.Faults().Commands(), (QStringList{u"OpenSession"_s, u"GetStatus"_s, u"CloseSession"_s}));
    ExpectRestored();
}

TEST_F(OperationTest, TheTraceSwitchOfTheSettingsReachesTheClient)
{
    Settings.WriteBool(u"Connection"_s, u"Log"_s, true);
    // Re-reads the settings so that the Log switch written above reaches the form before the
    // click.
    Form->ReadCommonSettings();
    Find<QPushButton>(u"ReadStateButton"_s)->click();
    const QDir traceDir(Paths.ProgramDir + u"TraceLog"_s);
    EXPECT_TRUE(traceDir.exists());
    // The read must leave at least one subdirectory under TraceLog.
    EXPECT_FALSE(traceDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(OperationTest, WithoutHeadingAndActivityAndWithHeadlinesOfItsOwn)
{
    TMemo *memo = Find<TMemo>(u"StateMemo"_s);
    Host.Faults().RefuseCommand(u"OpenSession"_s, 22, u"Неверный пароль подключения"_s);
    const qsizetype pauses = Waiter.Pauses.size();
    {
        // Without a heading and an activity, the memo gets only its blank line and panel 3 stays
        // empty. An empty SessionHeadline leaves no headline above the refused session's error.
        TOperation op(*Form, {.Memo = memo, .PauseFirst = false, .SessionHeadline = QString()});
        EXPECT_EQ(memo->Lines(), QStringList{QString()});
        EXPECT_EQ(Panel(3), QString());
        EXPECT_FALSE(op.Open());
    }
    EXPECT_EQ(memo->Lines(), (QStringList{QString(), u"(22) Неверный пароль подключения"_s}));
    // PauseFirst is false, so no pause was added.
    EXPECT_EQ(Waiter.Pauses.size(), pauses);

    TKktEntry silent = Register(u"Нет ответа"_s, RefusedPort());
    ASSERT_TRUE(TKktList::WriteAll(Settings, {silent}));
    // A new form picks up the rewritten register list.
    NewForm();
    memo = Find<TMemo>(u"StateMemo"_s);
    {
        TOperation op(*Form, {.Memo = memo, .ConnectHeadline = u"Ошибка связи с ККТ"_s});
        EXPECT_FALSE(op.Open());
    }
    // ConnectHeadline is written after the blank first line and before another blank line; the
    // error text follows.
    EXPECT_EQ(memo->Lines().mid(0, 3), (QStringList{QString(), u"Ошибка связи с ККТ"_s, QString()}));
    ExpectRestored();
}

} // namespace
