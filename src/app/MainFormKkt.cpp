/*
 * Register selection and probing. The menu is rebuilt from the saved list with 1-based numbers;
 * choosing an entry stores the index and calls SelectKkt, which applies the register's connection
 * data and then probes it. ApplyKkt resets the pages only when the register changes. The probe
 * runs as an operation through the waiter with short timeouts of its own, and its outcome goes to
 * the status panel and, through ShowKktNum, to every page.
 */
#include "app/MainForm.h"

#include "app/StatusPanels.h"
#include "common/gui/CommonGuiHelper.h"
#include "common/widgets/Cursors.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/CashierCheck.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"

#include <QActionGroup>
#include <QMenu>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// The probe's short timeouts, ms.
constexpr int ProbeConnectTimeout = 250;
constexpr int ProbeReadTimeout = 1000;
constexpr int ProbeReadTimeoutConstant = 100;
constexpr int KktMenuMaxWidth = 500;
const QString NoAnswerHint =
    u"  ККТ не отвечает: «Выбор кассы» или «Настройка» → «Изменить» → «Поиск ...»"_s;

} // namespace

void TMainForm::BuildKktMenu()
{
    // Rebuilt from scratch each time, after setup as well as at start.
    FKktMenu->clear();
    const QStringList names = TKktList::ReadNames(FSettings);
    FKktMenu->setMaximumWidth(KktMenuMaxWidth);
    for (int i = 1; i <= names.size(); ++i) {
        // The name is cut to fit 440 pixels (500 less 60) in the menu font.
        const QString caption = TCommonGuiHelper::CutTextByWidth(names[i - 1], KktMenuMaxWidth - 60, FKktMenu->font(), true);
        // Doubling keeps an ampersand from becoming a mnemonic: a name «A&B» is shown as A&B.
        QAction *action = FKktMenu->addAction(QString(caption).replace(u'&', u"&&"_s));
        action->setCheckable(true);
        // Data 1 is the first name, matching the 1-based KktSelectedIndex.
        action->setData(i);
        FKktMenuGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { KktMenuItemClick(i); });
    }
}

void TMainForm::KktMenuItemClick(int number)
{
    FKktSelectedIndex = number;
    // A write failure is shown, but the selection still goes ahead for this session.
    if (!FSettings.Write(SettingKeys::KktSelectedIndex, number))
        FServices.Dialogs->ShowMessage(u"Информация"_s, FSettings.ErrorText(), miError);
    SelectKkt(number);
}

void TMainForm::ChooseKkt(int number)
{
    // Checks the matching action by hand, since this path does not come through a menu trigger.
    for (QAction *action : FKktMenuGroup->actions())
        action->setChecked(action->data().toInt() == number);
    KktMenuItemClick(number);
}

void TMainForm::SelectKkt(int number)
{
    ApplyKkt(number);
    ProbeSelectedKkt();
}

void TMainForm::ProbeAtStart()
{
    // Skipped when any probe has already run, since ProbeSelectedKkt sets FStartProbed.
    if (!FStartProbed)
        ProbeSelectedKkt();
    // The keyboard starts at the tree (the probe's lock moved the focus
    // away), its focus drawn from the start as after a Tab.
    FTreeView->setFocus(Qt::OtherFocusReason);
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void TMainForm::ApplyKkt(int number)
{
    // Selecting the same register again keeps the pages' contents.
    if (number != FOldSelectedIndex)
        ResetPages();
    const TKktEntry entry = TKktList::ReadEntry(FSettings, number);
    FConnection = entry.Connection(FConnection);
    FStatus->SetKktName(entry.Name);
    FStatus->SetIPAddress(entry.IP);
    FOldSelectedIndex = number;
}

void TMainForm::ProbeSelectedKkt()
{
    // Set before the operation check, so even a refused probe counts as the start-up one.
    FStartProbed = true; // a probe made before the first showing counts as the start-up one
    // While another operation runs, no probe is made and the status stays as it was.
    if (!TryBeginOperation())
        return;
    TBusyCursor busy;
    FStatus->SetActivity(u"  Проверка связи с ККТ ..."_s);
    QString kktNum;
    const bool connected = ProbeKkt(kktNum);
    // A register that does not answer leaves a hint where to look, until
    // the next operation shows its own activity.
    FStatus->SetActivity(connected ? QString() : NoAnswerHint);
    if (connected)
        ShowKktNum(kktNum);
    ShowConnState(connected);
    EndOperation();
}

bool TMainForm::ProbeKkt(QString &kktNum)
{
    // The old state is hidden and repainted before the blocking wait starts.
    FStatus->HideConnState();
    FServices.Waiter->ProcessPendingEvents();
    kktNum.clear();
    // A copy, so the run keeps the parameters it started with even if FConnection is replaced
    // meanwhile.
    const TConnectionParams params = FConnection;
    QString foundNum;
    TQZFRZorv740Protocol client; // no trace for the probe
    // The result is false when the connection fails, and true when the session opened or was
    // refused with any code other than -1.
    const bool answered = FServices.Waiter->Run([&] {
        if (!client.Connect({.IPAddress = params.IPAddress,
                             .TcpPort = params.TcpPort,
                             .ConnectTimeout = ProbeConnectTimeout,
                             .ReadTimeout = ProbeReadTimeout,
                             .ReadTimeoutConstant = ProbeReadTimeoutConstant}))
            return false;
        bool result = true;
        if (!client.OpenSession(params))
            result = client.ErrorCode() != -1; // the register answered, if only with a refusal
        else if (client.GetCommonInfo(TSessionEnd::Close))
            foundNum = client.CommonInfo().KktNum;
        client.Disconnect();
        return result;
    });
    // Written only after the run; with the earlier clear, a silent register leaves the number
    // empty.
    kktNum = foundNum;
    return answered;
}

void TMainForm::ResetPages()
{
    for (TPageFrame *page : Pages())
        page->ResetPage();
    // Clears the number in the window, the status bar and every page.
    ShowKktNum(QString());
}

void TMainForm::ShowConnState(bool connected)
{
    FStatus->ShowConnState(connected);
    FServices.Waiter->ProcessPendingEvents();
}

void TMainForm::ShowKktNum(const QString &kktNum)
{
    FKktNum = kktNum;
    FStatus->SetKktNum(kktNum);
    for (TPageFrame *page : Pages())
        page->KktNumChanged(kktNum);
    FServices.Waiter->ProcessPendingEvents();
}

bool TMainForm::CheckCashierSettings(TMemo *memo)
{
    const QString error = CashierSettingsError(FCashierName, FCashierInn);
    // An empty error text means the cashier name and INN are accepted; otherwise the memo shows
    // the error.
    if (error.isEmpty())
        return true;
    memo->Clear();
    memo->AddLine(QString());
    memo->AddLine(error);
    return false;
}
