#include "shell/ui/Operation.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ConnectionParams.h"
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
    FActivity = FSpec.Activity.isEmpty() ? QString() : u"  "_s + FSpec.Activity + u" ..."_s;
    FShell.SetActivity(FActivity);
    for (QWidget *widget : std::as_const(FSpec.LockSet))
        widget->setEnabled(false);
    FFocusAfterLock = FocusWidget();
    FShell.Services().Waiter->ProcessPendingEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (FSpec.PauseFirst)
        FShell.Services().Waiter->Pause(PauseBeforeOperationMs);
}

TOperation::~TOperation()
{
    if (!FStarted)
        return;
    if (FClient)
        FClient->Disconnect();
    FClient.reset();
    FShell.SetActivity(QString());
    for (QWidget *widget : std::as_const(FSpec.LockSet))
        widget->setEnabled(true);
    FShell.EndOperation();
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

bool TOperation::Call(const TCommand &command)
{
    TUiWaiter &waiter = *FShell.Services().Waiter;
    const bool done = waiter.Run([&] { return command(*FClient); }, [this] { FClient->Abort(); });
    if (waiter.TakeAborted())
        FAborted = true;
    return done;
}

TConnectionParams TOperation::Params() const
{
    TConnectionParams params = FShell.ConnectionParams();
    if (FSpec.ReadTimeout > 0)
        params.ReadTimeout = FSpec.ReadTimeout;
    return params;
}

bool TOperation::Open()
{
    if (!FStarted)
        return false;
    const TConnectionParams params = Params();
    FClient = std::make_unique<TQZFRZorv740Protocol>();
    FClient->SetLogParams(params.LogEnabled, params.LogDirectory);
    const bool connected = Call([&](TQZFRZorv740Protocol &client) {
        return client.Connect(params.IPAddress, params.TcpPort, params.ConnectTimeout, params.ReadTimeout,
                              params.ReadTimeoutConstant);
    });
    FShell.ShowConnState(connected);
    if (!connected) {
        ReportError(FSpec.ConnectHeadline);
        return false;
    }
    if (!Call([&](TQZFRZorv740Protocol &client) {
            return client.OpenSession(params.UserLogin, params.UserPass, params.ConnectionPassword);
        })) {
        ReportError(FSpec.SessionHeadline);
        CloseSessionIfOpen();
        return false;
    }
    return true;
}

bool TOperation::Run(const TCommand &command, bool withHeadline)
{
    return RunStep(command, withHeadline, nullptr);
}

bool TOperation::Run(const TCommand &command, bool withHeadline, const TOutcomeProbe &probe)
{
    return RunStep(command, withHeadline, &probe);
}

bool TOperation::RunStep(const TCommand &command, bool withHeadline, const TOutcomeProbe *probe)
{
    if (!FClient)
        return false;
    if (Call(command))
        return true;
    ReportError(withHeadline ? u"Ошибка связи с ККТ"_s : QString(), probe);
    CloseSessionIfOpen();
    return false;
}

QString TOperation::ProbeLostAnswer(const TOutcomeProbe *probe)
{
    if (!probe || !FClient || !FClient->AnswerLost())
        return QString();
    // A fresh client: the failed one may have been abandoned for good.
    TQZFRZorv740Protocol client;
    const TConnectionParams params = Params();
    client.SetLogParams(params.LogEnabled, params.LogDirectory);
    FShell.SetActivity(u"  Проверка результата операции ..."_s);
    TUiWaiter &waiter = *FShell.Services().Waiter;
    TOutcome outcome;
    bool reached = false;
    waiter.Run([&] {
        outcome = probe->Probe(client, params, reached);
        return true;
    }, [&client] { client.Abort(); });
    if (waiter.TakeAborted())
        outcome = {okUnknown, probe->UnknownLine()};
    client.Disconnect();
    FShell.ShowConnState(reached);
    FShell.SetActivity(FActivity);
    FProbed = outcome.Kind;
    return outcome.Line;
}

bool TOperation::Try(const TCommand &command)
{
    return FClient && Call(command);
}

void TOperation::Close()
{
    if (!FClient)
        return;
    Call([](TQZFRZorv740Protocol &client) { return client.CloseSession(); });
    if (FSpec.Memo)
        FSpec.Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TOperation::Refuse(const QString &text)
{
    Show({text});
    if (FClient)
        CloseSessionIfOpen();
}

void TOperation::Refuse(const QString &text, const TOutcomeProbe &probe)
{
    if (FSpec.Memo)
        Show({text});
    const QString outcome = ProbeLostAnswer(&probe);
    if (FSpec.Memo) {
        if (!outcome.isEmpty())
            FSpec.Memo->AddLines({QString(), outcome});
    } else {
        Show(outcome.isEmpty() ? QStringList{text} : QStringList{text, outcome});
    }
    if (FClient)
        CloseSessionIfOpen();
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

void TOperation::CloseSessionIfOpen()
{
    if (FClient->SessionInfo().Opened)
        Call([](TQZFRZorv740Protocol &client) { return client.CloseSession(); });
}

QString TOperation::ErrorLine() const
{
    if (!FClient)
        return QString();
    return u"("_s + QString::number(FClient->ErrorCode()) + u") "_s + FClient->ErrorMessage();
}

void TOperation::ReportError(const QString &shownHeadline, const TOutcomeProbe *probe)
{
    if (FSpec.Quiet)
        return;
    QStringList paragraphs;
    if (FSpec.Headlines && !shownHeadline.isEmpty())
        paragraphs.append(shownHeadline);
    paragraphs.append(ErrorLine());
    // The memo shows the error while the register is asked how it ended;
    // a message box waits for the answer and shows both.
    const bool probing = probe && FClient->AnswerLost();
    if (FSpec.Memo)
        Show(paragraphs);
    const QString outcome = ProbeLostAnswer(probe);
    const QString last = probing ? outcome : FAborted ? AbortedOutcome : QString();
    if (FSpec.Memo) {
        if (!last.isEmpty())
            FSpec.Memo->AddLines({QString(), last});
        return;
    }
    if (!last.isEmpty())
        paragraphs.append(last);
    Show(paragraphs);
}
