#pragma once

#include "app/OperationLock.h"
#include "protocol/ConnectionParams.h"
#include "settings/ProgramPaths.h"
#include "shell/AppServices.h"
#include "shell/ui/PageFrame.h"
#include "shell/ui/PageTable.h"
#include "shell/ui/Shell.h"

#include <QMainWindow>

#include <memory>

class QActionGroup;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class TAboutForm;
class TSettings;
class TSetupForm;
class TStatusPanels;
class TTransferPanel;

// The main window: navigation tree, the pages, status bar, the current
// register and the shell operations every page uses. The pages are classes
// of their own; the window hosts them and tells them when the register or
// its factory number changes and when the window closes. Construction is
// the start-up of the window: settings read, the remembered register
// selected, the first page shown; the register is probed once the window
// is on screen, so a silent register never delays the window. Closing
// saves the window state.
class TMainForm : public QMainWindow, public TShell
{
public:
    // How long an exchange runs before "Прервать" is offered, ms.
    static constexpr int AbortButtonDelayMs = 1000;
    // Small enough for a 1280×720 screen at scale 1.5, whose available
    // area is about 853×450 after the panel and the title bar.
    static constexpr QSize MinimumWindowSize{760, 440};

    TMainForm(TSettings &settings, TProgramPaths paths, TAppServices services, QWidget *parent = nullptr);
    ~TMainForm() override;

    // TShell
    const TConnectionParams &ConnectionParams() const override { return FConnection; }
    TAppServices &Services() override { return FServices; }
    TSettings &Settings() override { return FSettings; }
    const TProgramPaths &Paths() const override { return FPaths; }
    bool FactoryMode() const override { return FFactoryMode; }
    QWidget *Window() override { return this; }
    QWidget *NavTree() const override;
    QString CashierName() const override { return FCashierName; }
    QString CashierInn() const override { return FCashierInn; }
    void SetActivity(const QString &text) override;
    void SetScannerState(const QString &text) override;
    void ShowTransfer(const TTransferView &view) override;
    void ShowConnState(bool connected) override;
    void ShowKktNum(const QString &kktNum) override;
    QString KktNum() const override { return FKktNum; }
    void SelectPage(int tag) override;
    bool CheckCashierSettings(TMemo *memo) override;
    void ChooseKkt(int number) override;
    bool TryBeginOperation() override;
    void EndOperation() override;

    // Selects the first tree node with the tag (which shows its page);
    // nothing when none has it.
    void SelectNavNode(QTreeWidget *tree, int tag);
    // Shows the first page with the tag without touching the tree.
    void ShowPageByTag(int tag) override;
    TPageFrame *Page(int tag) const;
    TPageFrame *CurrentPage() const;

    // Makes register n (1-based) current: pages reset when n is another
    // register than before, connection data re-read and probed every time.
    void SelectKkt(int number);
    // The start-up probe of the remembered register; queued by the first
    // showing, runs once.
    void ProbeAtStart();
    void ResetPages();
    // A short connection test of the current register: true when it
    // answered at all, with its factory number when it told it.
    bool ProbeKkt(QString &kktNum);
    void BuildKktMenu();
    // The cashier, the operation timeouts and the trace switch.
    void ReadCommonSettings();

    int KktSelectedIndex() const { return FKktSelectedIndex; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void BuildWindow();
    // Every page the window shows, from the folders' lists, in the tree's order.
    QList<TPageEntry> PageEntries();
    void BuildTree(QWidget *parent, const QList<TPageEntry> &pages);
    void BuildAbortButton(QWidget *parent);
    void BuildPages(const QList<TPageEntry> &pages);
    QList<TPageFrame *> Pages() const;
    void PlaceWindow();
    void SaveState();
    // Closes the window (queued) when a close was asked for while it was busy.
    void CloseIfRequested();
    // Register n's connection data and status panels, without the probe.
    void ApplyKkt(int number);
    void ProbeSelectedKkt();

    void TreeViewChange();
    void KktMenuItemClick(int number);
    void SetupButtonClick();
    void AboutButtonClick();

    TSettings &FSettings;
    TProgramPaths FPaths;
    TAppServices FServices;

    bool FFactoryMode = false;
    int FKktSelectedIndex = 1;
    int FOldSelectedIndex = -1;
    TConnectionParams FConnection;
    QString FCashierName;
    QString FCashierInn;
    QString FKktNum;
    bool FOperationRunning = false;
    TOperationLock FOperationLock;
    bool FCloseRequested = false;
    bool FShown = false;
    bool FStartProbed = false;

    QTreeWidget *FTreeView = nullptr;
    QStackedWidget *FPageList = nullptr;
    QToolButton *FSelectKktButton = nullptr;
    QPushButton *FSetupButton = nullptr;
    QPushButton *FAboutButton = nullptr;
    // Abandons a long exchange; shown once a wait has lasted a moment.
    QPushButton *FAbortButton = nullptr;
    QTimer *FAbortButtonTimer = nullptr;
    TSetupForm *FSetupForm = nullptr;   // made once, reused for every showing
    TAboutForm *FAboutForm = nullptr;
    QMenu *FKktMenu = nullptr;
    QActionGroup *FKktMenuGroup = nullptr;
    std::unique_ptr<TStatusPanels> FStatus;
    TTransferPanel *FTransferPanel = nullptr;
};
