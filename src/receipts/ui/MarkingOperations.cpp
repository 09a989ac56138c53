/*
 * Runs the marking-code check of the receipt page. A click on the check button shows the dialog;
 * RunCheck then sends the code to the fiscal drive through a TOperation and prints the drive's
 * answer, and unless the drive reports offline mode, WaitForMarkingSystem polls the register for
 * the marking system's result. The poll ends when the result is complete, when the poll limit is
 * reached or when the user stops it. Decide then opens a second, quiet operation to accept or
 * reject the code. FStopRequested is the state shared between the stop button's click and the
 * polling loop.
 */
#include "receipts/ui/MarkingOperations.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "receipts/MarkCheck.h"
#include "receipts/ui/CheckMarkCodeForm.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

namespace {

// Waited once, before the first poll.
constexpr int PauseBeforeMarkingSystemMs = 500;
const QString Activity = u"Проверка марки"_s;

} // namespace

TMarkingOperations::TMarkingOperations(TShell &shell, TMemo *memo, QObject *parent)
    : QObject(parent), FShell(shell), FMemo(memo), FPanel(new QGroupBox(u"Маркировка"_s)),
      FCheckButton(NewPageButton(u"CheckMarkingCodeButton"_s, u"Проверить марку"_s)),
      FClearButton(NewPageButton(u"ClearMarkingCodeValidationTableButton"_s, u"Очистить таблицу проверенных марок"_s)),
      FStopButton(NewPageButton(u"StopMarkingCheckButton"_s, u"Прервать проверку"_s))
{
    FPanel->setObjectName(u"MarkingGroup"_s);
    auto *layout = new QHBoxLayout(FPanel);
    for (QPushButton *button : {FCheckButton, FClearButton, FStopButton})
        layout->addWidget(button);
    layout->addStretch();
    // Visible only while WaitForMarkingSystem runs; its scope guard hides the button again on
    // every way out.
    FStopButton->setVisible(false);
    // The only control the user can reach while the marking system is
    // awaited.
    TUiWaiter::LetInputThrough(FStopButton);
    connect(FCheckButton, &QPushButton::clicked, this, [this] { CheckMarkingCodeButtonClick(); });
    connect(FClearButton, &QPushButton::clicked, this, [this] { ClearMarkingCodeValidationTableButtonClick(); });
    connect(FStopButton, &QPushButton::clicked, this, [this] { StopMarkingCheckButtonClick(); });
}

TMarkingOperations::~TMarkingOperations() = default;

TCheckMarkCodeForm &TMarkingOperations::CheckMarkCodeForm()
{
    // The dialog is created on first use and reused afterwards; Prepare resets its fields before
    // each check.
    if (!FCheckMarkCodeForm)
        FCheckMarkCodeForm = std::make_unique<TCheckMarkCodeForm>(FShell);
    return *FCheckMarkCodeForm;
}

TCheckMarkCodeForm *TMarkingOperations::VisibleCheckMarkCodeForm() const
{
    // Null when the dialog was never created or is hidden.
    return FCheckMarkCodeForm && FCheckMarkCodeForm->isVisible() ? FCheckMarkCodeForm.get() : nullptr;
}

// Applies to later checks; SetPolling(100, 5), for example, gives up after the fifth unfinished
// poll, about half a second.
void TMarkingOperations::SetPolling(int pauseMs, int limit)
{
    FPollPauseMs = pauseMs;
    FPollLimit = limit;
}

void TMarkingOperations::AddLines(const QStringList &lines)
{
    FMemo->AddLines(lines);
}

void TMarkingOperations::CheckMarkingCodeButtonClick()
{
    // The scroll bar stays hidden during the check; only a successful Decide turns it back on.
    FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FMemo->Clear();
    AddLines({QString(), Activity + u" ..."_s});
    // Lets the memo repaint before the modal dialog opens.
    FShell.Services().Waiter->ProcessPendingEvents();
    TCheckMarkCodeForm &form = CheckMarkCodeForm();
    form.Prepare();
    if (!FShell.Services().Dialogs->ExecDialog(form)) {
        // A cancelled dialog leaves an empty memo, since nothing was checked.
        FMemo->Clear();
        return;
    }
    const TMarkingCodeInfo info = form.MarkingCodeInfo();
    // On failure the memo keeps the operation's output and no decision is asked.
    if (!RunCheck(info))
        return;
    // The decision is asked whatever the checks said.
    const TDialogAnswer answer =
        FShell.Services().Dialogs->Ask(Activity, u"Подтвердить реализацию марки?"_s, miQuestion, dbYesNo);
    Decide(answer == daYes);
}

bool TMarkingOperations::RunCheck(const TMarkingCodeInfo &info)
{
    // The navigation tree and both page buttons stay locked while the operation is open.
    TOperation op(FShell, {.Memo = FMemo, .LockSet = {FShell.NavTree(), FCheckButton, FClearButton},
                           .Heading = Activity + u" ..."_s, .Activity = Activity});
    TMarkingCodeOfflineCheckResult fnResult;
    // Every protocol call passes TSessionEnd::Keep, so the drive check and all the polls run in
    // one session, which op.Close ends.
    if (!op.Open()
        || !op.Run(
            [&](TQZFRZorv740Protocol &client) { return client.CheckMarkingCode(info, fnResult, TSessionEnd::Keep); },
            TFailureHeadline::None))
        return false;
    FMemo->Clear();
    AddLines(MarkCheck::FnBlock(fnResult));
    // In offline mode the drive's answer is the whole check; a failed wait has already closed op
    // and written its reason.
    if (!fnResult.IsOfflineMode && !WaitForMarkingSystem(op))
        return false;
    op.Close();
    AddLines({QString()});
    return true;
}

bool TMarkingOperations::WaitForMarkingSystem(TOperation &op)
{
    AddLines(MarkCheck::OnlineHeading());
    // Cleared for each wait, so a stop pressed during an earlier check cannot end this one.
    FStopRequested = false;
    FStopButton->setVisible(true);
    const auto hideStop = qScopeGuard([this] { FStopButton->setVisible(false); });
    TUiWaiter &waiter = *FShell.Services().Waiter;
    waiter.Pause(PauseBeforeMarkingSystemMs);
    waiter.ProcessPendingEvents();
    TMarkingCodeOnlineCheckResult online;
    // Polls are counted from 1; with the defaults the loop gives up after the 240th unfinished
    // poll, and the timeout message then reads 240 × 500 / 1000 = 120 s.
    for (int poll = 1;; ++poll) {
        bool completed = false;
        if (!op.Try([&](TQZFRZorv740Protocol &client) {
                return client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep);
            })) {
            AddLines({QString(), op.ErrorLine()});
            op.Close();
            return false;
        }
        if (completed)
            break;
        if (poll < FPollLimit && !FStopRequested) {
            waiter.Pause(FPollPauseMs);
            // The flag is checked again after the pause, because the stop button can be clicked
            // while the waiter pauses.
            if (!FStopRequested)
                continue;
        }
        // Stopped or given up: the register must not keep waiting either.
        const QString reason = FStopRequested
                                   ? u"Проверка марки в ИСМ прервана пользователем"_s
                                   : u"Нет ответа ИСМ за %1 с: проверка марки прервана"_s.arg(
                                         qint64(FPollLimit) * FPollPauseMs / 1000);
        AddLines({QString(), reason});
        // A failed abort is only written to the memo; the check still ends without a decision.
        if (!op.Try([](TQZFRZorv740Protocol &client) { return client.AbortMarkingCodeChecking(TSessionEnd::Keep); }))
            AddLines({op.ErrorLine()});
        op.Close();
        // A stop by the user needs no message box; only a timeout is shown as an error.
        if (!FStopRequested)
            FShell.Services().Dialogs->ShowMessage(u"Информация"_s, reason, miError);
        return false;
    }
    AddLines(MarkCheck::OnlineBlock(online));
    return true;
}

void TMarkingOperations::StopMarkingCheckButtonClick()
{
    FStopRequested = true;
}

void TMarkingOperations::Decide(bool accept)
{
    TOperationSpec spec{.LockSet = {FShell.NavTree(), FCheckButton, FClearButton}, .Activity = Activity,
                        .PauseFirst = false, .Quiet = true};
    TOperation op(FShell, spec);
    int checkResultRaw = -1;
    const bool opened = op.Open();
    const bool done = opened && op.Try([&](TQZFRZorv740Protocol &client) {
        return accept ? client.AcceptMarkingCode(checkResultRaw, TSessionEnd::Keep)
                      : client.RejectMarkingCode(TSessionEnd::Keep);
    });
    // Taken before the session is closed, which resets the client's error.
    const QString error = done ? QString() : op.ErrorLine();
    // The session is closed whenever it was opened, including after a failed call.
    if (opened)
        op.Close();
    // A failure is reported only when the operation gave an error line; otherwise nothing is
    // shown.
    if (done) {
        AddLines({MarkCheck::DecisionLine(accept)});
        FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    } else if (!error.isEmpty()) {
        AddLines({error});
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, error, miError);
    }
}

void TMarkingOperations::ClearMarkingCodeValidationTableButtonClick()
{
    // This question uses OK and Cancel, so only daOk goes on.
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Очистить в ФН таблицу проверенных марок?"_s, miQuestion,
                                       dbOkCancel) != daOk)
        return;
    TOperation op(FShell, {.Memo = FMemo, .LockSet = {FShell.NavTree(), FCheckButton, FClearButton},
                           .Heading = u"Очистка таблицы проверенных марок ..."_s, .Activity = u"Очистка таблицы"_s});
    // On failure the memo keeps the operation's output and is not cleared.
    if (!op.Open()
        || !op.Run(
            [](TQZFRZorv740Protocol &client) { return client.ClearMarkingCodeValidationTable(TSessionEnd::Keep); },
            TFailureHeadline::None))
        return;
    op.Close();
    // The memo is cleared so that only the success line remains.
    FMemo->Clear();
    AddLines({QString(), u"Таблица проверенных марок успешно очищена"_s});
}
