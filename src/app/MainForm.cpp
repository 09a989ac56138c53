/*
 * The main window's life cycle and shell services. The constructor builds and places the window,
 * reads settings, builds the register menu and applies the remembered register without probing it;
 * the first showing queues the start-up probe. TryBeginOperation and EndOperation bracket every
 * operation: they lock the navigation, and a close asked for meanwhile is refused and replayed
 * afterwards through CloseIfRequested. Closing tells the pages, then SaveState writes their state
 * and the window geometry in one settings batch. Pages live in a stacked widget and are found by
 * the tag that the tree items carry in their UserRole data.
 */
#include "app/MainForm.h"

#include "app/StatusPanels.h"
#include "app/TransferPanel.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "settings/SetupValues.h"
#include "settings/dialogs/AboutForm.h"
#include "settings/dialogs/SetupForm.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/PageFrame.h"
#include "shell/ui/ScreenPlacement.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

TMainForm::TMainForm(TSettings &settings, TProgramPaths paths, TAppServices services, QWidget *parent)
    : QMainWindow(parent), FSettings(settings), FPaths(std::move(paths)), FServices(std::move(services))
{
    setWindowTitle(u"ККТ Зорвик-740Ф"_s);
    BuildWindow();
    PlaceWindow();
    FSetupForm = new TSetupForm(FSettings, FPaths.LogDir(), FServices, this);
    FAboutForm = new TAboutForm(this);

    // Read before the tree selection at the end, which opens the service page in factory mode and
    // the info page otherwise.
    FFactoryMode = FSettings.Read(SettingKeys::FactoryMode);
    ReadCommonSettings();
    BuildKktMenu();
    FKktSelectedIndex = FSettings.Read(SettingKeys::KktSelectedIndex);
    // FOldSelectedIndex starts at -1, so this first ApplyKkt always resets the pages; the probe
    // waits for the first showing.
    ApplyKkt(FKktSelectedIndex);

    SelectNavNode(FTreeView, FFactoryMode ? ptService : ptInfo);
    FTreeView->setFocus(); // the keyboard starts at the tree
}

TMainForm::~TMainForm()
{
    // The waiter comes in the services and can outlive the window, so both of its hooks are
    // cleared here.
    FServices.Waiter->AbortableChanged = nullptr;
    FServices.Waiter->IsAbortKey = nullptr;
}

void TMainForm::SetupButtonClick()
{
    // Kept so that SelectedIndexAfterSetup can compare it with the list setup leaves and choose
    // the index to keep.
    const QList<TKktEntry> before = TKktList::ReadAll(FSettings);
    // A cancelled setup changes nothing.
    if (!FSetupForm->Execute())
        return;
    BuildKktMenu();
    FKktSelectedIndex = TSetupValues::SelectedIndexAfterSetup(FSettings, FKktSelectedIndex, before);
    ReadCommonSettings();
    // Pages are reset only when the index differs from the last applied one; the register is
    // probed in either case.
    SelectKkt(FKktSelectedIndex);
    for (TPageFrame *page : Pages())
        page->SettingsChanged();
}

void TMainForm::AboutButtonClick()
{
    FAboutForm->Execute();
}

// The saved place, brought back onto the screens there are now.
void TMainForm::PlaceWindow()
{
    // Set first so that PlaceOnCurrentScreens is given it as the smallest size it may return.
    setMinimumSize(MinimumWindowSize);
    const QSize size(FSettings.Read(SettingKeys::MainFormWidth), FSettings.Read(SettingKeys::MainFormHeight));
    const QPoint centred = CentredOnPrimaryScreen(size);
    // With no saved position, the window is centred on the primary screen at the saved size.
    const QPoint saved(FSettings.ReadInteger(SettingKeys::MainFormSection, SettingKeys::MainFormLeft, centred.x()),
                       FSettings.ReadInteger(SettingKeys::MainFormSection, SettingKeys::MainFormTop, centred.y()));
    const QRect placed = PlaceOnCurrentScreens(QRect(saved, size), minimumSize());
    resize(placed.size());
    move(placed.topLeft());
    KeepFrameOnScreen(this);
    // Maximised after the normal geometry is set, so restoring the window returns to the saved
    // place.
    if (FSettings.Read(SettingKeys::MainFormMaximized))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::ReadCommonSettings()
{
    FCashierName = FSettings.Read(SettingKeys::CashierName);
    FCashierInn = FSettings.Read(SettingKeys::CashierInn);
    // Only the read timeout comes from settings, stored in seconds: a setting of 5 gives 5000 ms;
    // the other two timeouts are fixed.
    FConnection.ConnectTimeout = 3000;
    FConnection.ReadTimeout = FSettings.Read(SettingKeys::ConnectionTimeout) * 1000;
    FConnection.ReadTimeoutConstant = 2000;
    FConnection.LogEnabled = FSettings.Read(SettingKeys::ConnectionLog);
    FConnection.LogDirectory = FPaths.LogDir();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Later showings (after a hide or minimise) do nothing more, so pages get WindowShown and the
    // probe is queued once.
    if (FShown)
        return;
    FShown = true;
    for (TPageFrame *page : Pages())
        page->WindowShown();
    // Queued, so the window is drawn before the probe starts.
    QMetaObject::invokeMethod(this, &TMainForm::ProbeAtStart, Qt::QueuedConnection);
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A running operation is not cut off; the window closes when it ends.
    if (FOperationRunning) {
        // Remembered so that EndOperation closes the window through CloseIfRequested.
        FCloseRequested = true;
        event->ignore();
        return;
    }
    // Pages hear of the closing before SaveState asks each of them for its state.
    for (TPageFrame *page : Pages())
        page->WindowClosing();
    SaveState();
    event->accept();
}

void TMainForm::CloseIfRequested()
{
    // The waits refuse a close but remember it (TUiWaiter).
    const bool requested = FServices.Waiter->TakeCloseRequest({this, windowHandle()}) || FCloseRequested;
    // Cleared before the queued close, which then reaches closeEvent with no operation running and
    // is accepted.
    FCloseRequested = false;
    if (requested)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TMainForm::SaveState()
{
    // Every page's state and the geometry go into one batch, and a failed Commit is reported once.
    TSettingsBatch batch(FSettings);
    for (TPageFrame *page : Pages())
        page->SaveState(batch);
    // A maximised or full-screen window keeps the place it returns to.
    const bool maximized = isMaximized() || isFullScreen();
    // When maximised, normalGeometry gives the place the window returns to, not the full screen.
    const QRect normal = maximized ? normalGeometry() : QRect(pos(), size());
    batch.WriteInteger(SettingKeys::MainFormWidth.Section, SettingKeys::MainFormWidth.Key, normal.width());
    batch.WriteInteger(SettingKeys::MainFormHeight.Section, SettingKeys::MainFormHeight.Key, normal.height());
    batch.WriteInteger(SettingKeys::MainFormSection, SettingKeys::MainFormLeft, normal.x());
    batch.WriteInteger(SettingKeys::MainFormSection, SettingKeys::MainFormTop, normal.y());
    batch.WriteBool(SettingKeys::MainFormMaximized.Section, SettingKeys::MainFormMaximized.Key, maximized);
    // A failed save only shows a message; closeEvent accepts the close anyway.
    if (!batch.Commit())
        FServices.Dialogs->ShowMessage(u"Информация"_s,
                                       u"Не удается сохранить состояние программы\r\n\r\n"_s + FSettings.ErrorText(),
                                       miError);
}

QWidget *TMainForm::NavTree() const
{
    return FTreeView;
}

void TMainForm::SetActivity(const QString &text)
{
    FStatus->SetActivity(text);
}

void TMainForm::ShowTransfer(const TTransferView &view)
{
    FTransferPanel->Show(view);
}

void TMainForm::SetScannerState(const QString &text)
{
    FStatus->SetScannerState(text);
}

void TMainForm::SelectPage(int tag)
{
    SelectNavNode(FTreeView, tag);
}

bool TMainForm::TryBeginOperation()
{
    // A second operation is refused, not queued; the caller must stop when this returns false.
    if (FOperationRunning)
        return false;
    FOperationRunning = true;
    // The tree, the register, setup and about buttons and the page stack stay with the lock until
    // EndOperation releases it.
    FOperationLock.Engage({FTreeView, FSelectKktButton, FSetupButton, FAboutButton}, FPageList);
    return true;
}

void TMainForm::EndOperation()
{
    FOperationLock.Release();
    // Cleared before CloseIfRequested, so the queued close finds no running operation.
    FOperationRunning = false;
    CloseIfRequested();
}

void TMainForm::SelectNavNode(QTreeWidget *tree, int tag)
{
    // The iterator walks the whole tree depth-first, so the first match in display order wins.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == tag) {
            tree->setCurrentItem(*it);
            return;
        }
}

void TMainForm::ShowPageByTag(int tag)
{
    if (TPageFrame *page = Page(tag))
        FPageList->setCurrentWidget(page);
}

TPageFrame *TMainForm::Page(int tag) const
{
    for (TPageFrame *page : Pages())
        if (page->Tag() == tag)
            return page;
    return nullptr;
}

QList<TPageFrame *> TMainForm::Pages() const
{
    QList<TPageFrame *> pages;
    // The cast relies on the stack holding only page frames.
    for (int i = 0; i < FPageList->count(); ++i)
        pages.append(static_cast<TPageFrame *>(FPageList->widget(i)));
    return pages;
}

TPageFrame *TMainForm::CurrentPage() const
{
    return static_cast<TPageFrame *>(FPageList->currentWidget());
}

void TMainForm::TreeViewChange()
{
    // With no current item, the shown page is left as it is.
    if (QTreeWidgetItem *item = FTreeView->currentItem())
        ShowPageByTag(item->data(0, Qt::UserRole).toInt());
}
