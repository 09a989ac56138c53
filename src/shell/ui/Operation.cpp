/*
 * Scopes one register operation in the window. The constructor claims the shell's operation slot,
 * locks the listed widgets and shows the activity and a wait cursor; the destructor undoes these
 * steps, so the object's lifetime marks the operation. Open creates a TRegisterSession with this
 * object as its host, and Run, Try and Refuse forward to it. The session calls back through
 * Exchange to run blocking work on the waiter, and through Connected, Failed and Probed to report.
 * Failed and Probed format the failure into the memo or a message box.
 */
#include "shell/ui/Operation.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Shell.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PauseBeforeOperationMs = 350;
const QString AbortedOutcome = u"Обмен прерван пользователем: выполнила ли ККТ команду, неизвестно. Проверьте "
                               u"состояние ККТ, прежде чем повторять операцию."_s;

} // namespace

TOperation::TOperation(TShell &shell, TOperationSpec spec) : FShell(shell), FSpec(std::move(spec))
{
    // Taken before the window disables what could start another operation,
    // which moves the focus away from the button pressed.
    FFocusBefore = FocusWidget();
    // When another operation holds the shell, nothing else is set up and the destructor does
    // nothing.
    FStarted = FShell.TryBeginOperation();
    if (!FStarted)
        return;
    if (FSpec.Memo) {
        FSpec.Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        FSpec.Memo->Clear();
        FSpec.Memo->AddLine(QString());
        if (!FSpec.Heading.isEmpty())
            FSpec.Memo->AddLine(FSpec.Heading);
    }
    // For example, Activity "X" shows as two spaces, X, then " ..."; an empty activity clears the
    // display.
    FActivity = FSpec.Activity.isEmpty() ? QString() : u"  "_s + FSpec.Activity + u" ..."_s;
    FShell.SetActivity(FActivity);
    for (QWidget *widget : std::as_const(FSpec.LockSet))
        widget->setEnabled(false);
    // Recorded after locking so the destructor can tell whether focus moved since; FFocusBefore is
    // restored only if it did not.
    FFocusAfterLock = FocusWidget();
    // Lets the window paint the disabled widgets and the activity before anything blocks.
    FShell.Services().Waiter->ProcessPendingEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (FSpec.PauseFirst)
        FShell.Services().Waiter->Pause(PauseBeforeOperationMs);
}

TOperation::~TOperation()
{
    if (!FStarted)
        return;
    // Destroyed first, so the session is gone before the widgets unlock and another operation can
    // begin.
    FSession.reset();
    FShell.SetActivity(QString());
    for (QWidget *widget : std::as_const(FSpec.LockSet))
        widget->setEnabled(true);
    FShell.EndOperation();
    // Focus returns to the pressed control only if nothing moved it during the operation and that
    // control is enabled again.
    if (FFocusBefore && FocusWidget() == FFocusAfterLock && FFocusBefore->isEnabled())
        FFocusBefore->setFocus(Qt::OtherFocusReason);
    QApplication::restoreOverrideCursor();
}

QWidget *TOperation::FocusWidget() const
{
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return FShell.Window() ? FShell.Window()->focusWidget() : nullptr;
}

TConnectionParams TOperation::Params() const
{
    TConnectionParams params = FShell.ConnectionParams();
    // A positive ReadTimeout in the spec overrides the shell's; zero or less keeps the shell's
    // value.
    if (FSpec.ReadTimeout > 0)
        params.ReadTimeout = FSpec.ReadTimeout;
    return params;
}

bool TOperation::Open()
{
    if (!FStarted)
        return false;
    FSession = std::make_unique<TRegisterSession>(Params(), static_cast<TSessionHost *>(this));
    return FSession->Open();
}

bool TOperation::Run(const TCommand &command, TFailureHeadline headline)
{
    return FSession && FSession->Run(command, headline);
}

bool TOperation::Run(const TCommand &command, TFailureHeadline headline, const TOutcomeProbe &probe)
{
    return FSession && FSession->Run(command, headline, probe);
}

bool TOperation::Try(const TCommand &command)
{
    return FSession && FSession->Try(command);
}

void TOperation::Close()
{
    if (!FSession)
        return;
    FSession->Close();
    if (FSpec.Memo)
        FSpec.Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TOperation::Refuse(const QString &text)
{
    Refuse(text, TOutcomeProbe{});
}

void TOperation::Refuse(const QString &text, const TOutcomeProbe &probe)
{
    if (FSession) {
        FSession->Refuse(text, probe);
        return;
    }
    // Without a session, the refusal text is shown directly as a single paragraph.
    Show({text});
}

TOutcomeKind TOperation::ProbedOutcome() const
{
    return FSession ? FSession->Outcome().Kind : okUnknown;
}

QString TOperation::ErrorLine() const
{
    if (!FSession)
        return QString();
    TQZFRZorv740Protocol &client = FSession->Client();
    return u"("_s + QString::number(client.ErrorCode()) + u") "_s + client.ErrorMessage();
}

bool TOperation::Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange)
{
    TUiWaiter &waiter = *FShell.Services().Waiter;
    // Abort reaches the client from this thread while the exchange runs on the worker.
    const bool done = waiter.Run(exchange, [&client] { client.Abort(); });
    // FAborted stays set for the rest of the operation once any exchange has been abandoned.
    if (waiter.TakeAborted())
        FAborted = true;
    return done;
}

void TOperation::Connected(bool connected)
{
    FShell.ShowConnState(connected);
}

QStringList TOperation::FailureParagraphs() const
{
    QString headline;
    switch (FSession->Stage()) {
    case TSessionStage::None:
        return {};
    case TSessionStage::Refusal:
        // A refusal shows only its own text, with no headline and no error line.
        return {FSession->ErrorMessage()};
    case TSessionStage::Connect:
        headline = FSpec.ConnectHeadline;
        break;
    case TSessionStage::Session:
        headline = FSpec.SessionHeadline;
        break;
    case TSessionStage::Command:
        // Command failures get a headline only when they are classed as link errors.
        if (FSession->Headline() == TFailureHeadline::Link)
            headline = u"Ошибка связи с ККТ"_s;
        break;
    }
    QStringList paragraphs;
    if (FSpec.Headlines && !headline.isEmpty())
        paragraphs.append(headline);
    paragraphs.append(FSession->ErrorLine());
    return paragraphs;
}

// The memo shows the failure at once, also while the register is asked how
// a lost command ended; a message box waits for that answer and shows both.
void TOperation::Failed(bool probing)
{
    const bool refusal = FSession->Stage() == TSessionStage::Refusal;
    if (FSpec.Quiet && !refusal)
        return;
    QStringList paragraphs = FailureParagraphs();
    // The aborted-exchange note is added only once the failure is final, not while the outcome is
    // still being probed.
    if (!probing && FAborted && !refusal)
        paragraphs.append(AbortedOutcome);
    // Without a memo, a failure that is being probed is held back, so the single message box comes
    // from Probed.
    if (FSpec.Memo || !probing)
        Show(paragraphs);
    if (probing)
        FShell.SetActivity(u"  Проверка результата операции ..."_s);
}

void TOperation::Probed(bool reached)
{
    FShell.ShowConnState(reached);
    FShell.SetActivity(FActivity);
    if (FSpec.Quiet)
        return;
    const QString &line = FSession->Outcome().Line;
    if (FSpec.Memo) {
        if (!line.isEmpty())
            FSpec.Memo->AddLines({QString(), line});
        return;
    }
    QStringList paragraphs = FailureParagraphs();
    if (!line.isEmpty())
        paragraphs.append(line);
    Show(paragraphs);
}

// Paragraphs: lines of the memo apart by an empty line, or one message box.
void TOperation::Show(const QStringList &paragraphs)
{
    if (FSpec.Memo) {
        FSpec.Memo->Clear();
        for (const QString &paragraph : paragraphs)
            FSpec.Memo->AddLines({QString(), paragraph});
        return;
    }
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, paragraphs.join(u"\r\n\r\n"_s), miError);
}
