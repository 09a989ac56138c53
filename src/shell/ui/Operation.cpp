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
    FShell.SetActivity(FSpec.Activity.isEmpty() ? QString() : u"  "_s + FSpec.Activity + u" ..."_s);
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

bool TOperation::Open()
{
    if (!FStarted)
        return false;
    TConnectionParams params = FShell.ConnectionParams();
    if (FSpec.ReadTimeout > 0)
        params.ReadTimeout = FSpec.ReadTimeout;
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
    if (!FClient)
        return false;
    if (Call(command))
        return true;
    ReportError(withHeadline ? u"Ошибка связи с ККТ"_s : QString());
    CloseSessionIfOpen();
    return false;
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
    if (FSpec.Memo) {
        FSpec.Memo->Clear();
        FSpec.Memo->AddLine(QString());
        FSpec.Memo->AddLine(text);
    } else {
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, text, miError);
    }
    if (FClient)
        CloseSessionIfOpen();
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

void TOperation::ReportError(const QString &shownHeadline)
{
    if (FSpec.Quiet)
        return;
    const QString headline = FSpec.Headlines ? shownHeadline : QString();
    const QString error = ErrorLine();
    if (FSpec.Memo) {
        FSpec.Memo->Clear();
        FSpec.Memo->AddLine(QString());
        if (!headline.isEmpty())
            FSpec.Memo->AddLines({headline, QString()});
        FSpec.Memo->AddLine(error);
        if (FAborted)
            FSpec.Memo->AddLines({QString(), AbortedOutcome});
        return;
    }
    QString text = headline.isEmpty() ? error : headline + u"\r\n\r\n"_s + error;
    if (FAborted)
        text += u"\r\n\r\n"_s + AbortedOutcome;
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, text, miError);
}
