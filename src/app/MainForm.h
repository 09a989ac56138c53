#pragma once

#include "app/logic/AppServices.h"
#include "app/logic/ConnectionParams.h"
#include "app/logic/ProgramPaths.h"
#include "app/shell/Shell.h"
#include "protocol/RegistrationInfo.h"
#include "settings/ServiceFiles.h"

#include <QMainWindow>

#include <memory>

class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class TAboutForm;
struct TCommonInfo;
class TPageFrame;
class TSettings;
class TSetupForm;
struct TShiftInfo;
class TStatusPanels;

// Tags of the pages; each tree node carries the tag of the page it shows.
enum TPageTag {
    ptInfo = 0,
    ptState = 1,
    ptParams = 2,
    ptReg = 3,
    ptShift = 4,
    ptFnReports = 5,
    ptParamsHeaders = 6,
    ptParamsUsers = 7,
    ptParamsOptions = 8,
    ptParamsNet = 9,
    ptParamsProt = 10,
    ptParamsOfd = 11,
    ptFnService = 12,
    ptOther = 13,
    ptService = 14,
    ptCloseFn = 15,
    ptReceipt = 16,
};

// The main window: navigation tree, one page per function, status bar, the
// current register and the shell operations every page uses. Construction
// is the start-up of the window: settings read, the remembered register
// selected and probed, the first page shown. Closing saves the window state.
class TMainForm : public QMainWindow, public TShell
{
public:
    TMainForm(TSettings &settings, TProgramPaths paths, TAppServices services, QWidget *parent = nullptr);
    ~TMainForm() override;

    // TShell
    const TConnectionParams &ConnectionParams() const override { return FConnection; }
    TAppServices &Services() override { return FServices; }
    QWidget *NavTree() const override;
    void SetActivity(const QString &text) override;
    void ShowConnState(bool connected) override;
    void ShowKktNum(const QString &kktNum) override;
    bool CheckCashierSettings(TMemo *memo) override;
    bool TryBeginOperation() override;
    void EndOperation() override;

    // Selects the first tree node with the tag (which shows its page);
    // nothing when none has it.
    void SelectNavNode(QTreeWidget *tree, int tag);
    // Shows the first page with the tag without touching the tree.
    void ShowPageByTag(int tag);
    TPageFrame *Page(int tag) const;
    TPageFrame *CurrentPage() const;

    // Makes register n (1-based) current: pages reset when n is another
    // register than before, connection data re-read and probed every time.
    void SelectKkt(int number);
    void ResetPages();
    // A short connection test of the current register: true when it
    // answered at all, with its factory number when it told it.
    bool ProbeKkt(QString &kktNum);
    void BuildKktMenu();
    // The cashier, the operation timeouts and the trace switch.
    void ReadCommonSettings();

    void ShowCommonInfo(TMemo *memo, const TCommonInfo &info);
    void ShowShiftInfo(TMemo *memo, const TShiftInfo &info);

    int KktSelectedIndex() const { return FKktSelectedIndex; }
    bool FactoryMode() const { return FFactoryMode; }
    const TKKTRegistrationInfo &KKtRegInfo() const { return FKKtRegInfo; }
    const TServiceFiles &ServiceFiles() const { return FServiceFiles; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildWindow();
    void BuildTree();
    void BuildPages();
    void BuildInfoPages();
    void BuildParamsPage();
    TMemo *AddMemoPage(TPageFrame *page, const QString &memoName, QPushButton *button);
    void PlaceWindow();
    void SaveState();

    void TreeViewChange();
    void KktMenuItemClick(int number);
    void SetupButtonClick();
    void AboutButtonClick();
    void ReadInfoButtonClick();
    void ReadStateButtonClick();
    void ReadShiftStateButtonClick();

    TSettings &FSettings;
    TProgramPaths FPaths;
    TAppServices FServices;

    bool FFactoryMode = false;
    int FKktSelectedIndex = 1;
    int FOldSelectedIndex = -1;
    TConnectionParams FConnection;
    QString FCashierName;
    QString FCashierInn;
    TKKTRegistrationInfo FKKtRegInfo;
    TServiceFiles FServiceFiles;
    bool FOperationRunning = false;

    QTreeWidget *FTreeView = nullptr;
    QStackedWidget *FPageList = nullptr;
    QToolButton *FSelectKktButton = nullptr;
    TSetupForm *FSetupForm = nullptr;   // made once, reused for every showing
    TAboutForm *FAboutForm = nullptr;
    QMenu *FKktMenu = nullptr;
    QActionGroup *FKktMenuGroup = nullptr;
    std::unique_ptr<TStatusPanels> FStatus;
    QLabel *FRegFactNumLabel = nullptr;
    TMemo *FInfoMemo = nullptr;
    TMemo *FStateMemo = nullptr;
    TMemo *FShiftMemo = nullptr;
    TMemo *FFnReportMemo = nullptr;
    TMemo *FReceiptMemo = nullptr;
    QPushButton *FReadInfoButton = nullptr;
    QPushButton *FReadStateButton = nullptr;
    QPushButton *FReadShiftStateButton = nullptr;
};
