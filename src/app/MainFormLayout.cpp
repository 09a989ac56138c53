/*
 * Builds the main window: a top row of buttons with the transfer panel and a delayed abort button,
 * a navigation tree on the left, a stack of pages beside it, and the status panels below.
 * PageEntries gathers the entries of every area and sorts them by Place. BuildTree nests each
 * entry under the entry whose tag its Parent names, and BuildPages has every entry create its page
 * into the stack. The register menu must exist before BuildPages, because the information page's
 * creator reads FKktMenu when it is called. Once the waiter reports an abortable wait, the abort
 * button appears only after a delay, and it is hidden when the wait ends.
 */
#include "app/MainForm.h"

#include "app/StatusPanels.h"
#include "app/TransferPanel.h"
#include "app/pages/InfoPages.h"
#include "config/ui/ConfigPages.h"
#include "fiscal/ui/FiscalPages.h"
#include "health/ui/HealthPages.h"
#include "overview/ui/OverviewPages.h"
#include "receipts/ui/ReceiptPages.h"
#include "service/ui/ServicePages.h"
#include "shell/UiWaiter.h"
#include "shell/ui/PageFrame.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The tree item of a page with the items of the pages under it, in order.
QTreeWidgetItem *NewNavItem(const TPageEntry &page, const QList<TPageEntry> &pages)
{
    // The page's tag is kept in column 0's user role; it is the item's only link back to its
    // entry.
    auto *item = new QTreeWidgetItem({page.Caption});
    item->setData(0, Qt::UserRole, page.Tag);
    item->setSizeHint(0, QSize(160, 26));
    // Children follow the order of the list, so sorting by Place also orders siblings. An entry
    // with an empty caption gets no item, though BuildPages still creates its page.
    for (const TPageEntry &child : pages)
        if (child.Parent == page.Tag && !child.Caption.isEmpty())
            item->addChild(NewNavItem(child, pages));
    return item;
}

// Wide enough for its longest item at the program's font, so nothing is elided.
int TreeWidthForItems(const QTreeWidget &tree)
{
    const QFontMetrics metrics(tree.font());
    int widest = 0;
    // The iterator needs a non-const tree, but it only reads. It walks every item, collapsed or
    // not, parents before their children.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
        // Depth starts at 1 because top-level items are indented too when the root is decorated.
        // With an indentation of 20, a child of a top-level item whose text is 100 px wide needs
        // 2·20+100 = 140.
        int depth = 1;
        for (const QTreeWidgetItem *parent = (*it)->parent(); parent; parent = parent->parent())
            ++depth;
        widest = std::max(widest, depth * tree.indentation() + metrics.horizontalAdvance((*it)->text(0)));
    }
    // The item's own margins, the list's frame and a scroll bar when the
    // window is too low for all items.
    return widest + 16 + 2 * tree.frameWidth() + tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

} // namespace

void TMainForm::BuildWindow()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    // No bottom margin, so the body sits directly on the status bar.
    layout->setContentsMargins(6, 6, 6, 0);

    // Made in the order Tab visits them: the tree, the page, then the
    // window's buttons above them.
    const QList<TPageEntry> pages = PageEntries();
    BuildTree(central, pages);
    // The register menu first: the information page offers it as well.
    FKktMenu = new QMenu(this);
    FKktMenu->setObjectName(u"KktMenu"_s);
    FKktMenuGroup = new QActionGroup(FKktMenu);
    FKktMenuGroup->setExclusive(true);
    FPageList = new QStackedWidget(central);
    FPageList->setObjectName(u"PageList"_s);
    BuildPages(pages);

    auto *topRow = new QHBoxLayout;
    FSelectKktButton = new QToolButton(central);
    FSelectKktButton->setObjectName(u"SelectKktButton"_s);
    FSelectKktButton->setText(u"Выбор кассы"_s);
    // A click opens the menu at once; the button has no action of its own.
    FSelectKktButton->setPopupMode(QToolButton::InstantPopup);
    FSelectKktButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FSelectKktButton->setMinimumSize(140, 28);
    FSelectKktButton->setMenu(FKktMenu);
    // Runs on every opening, so the check mark follows FKktSelectedIndex even when the register
    // was chosen elsewhere. Only the action whose data equals that index is checked.
    connect(FKktMenu, &QMenu::aboutToShow, this, [this] {
        FKktMenu->setMinimumWidth(FSelectKktButton->width());
        for (QAction *action : FKktMenu->actions())
            action->setChecked(action->data().toInt() == FKktSelectedIndex);
    });
    topRow->addWidget(FSelectKktButton);
    FSetupButton = new QPushButton(u"Настройка"_s, central);
    FSetupButton->setObjectName(u"SetupButton"_s);
    FSetupButton->setMinimumSize(140, 28);
    connect(FSetupButton, &QPushButton::clicked, this, &TMainForm::SetupButtonClick);
    topRow->addWidget(FSetupButton);
    FAboutButton = new QPushButton(u"О программе"_s, central);
    FAboutButton->setObjectName(u"AboutButton"_s);
    FAboutButton->setMinimumSize(140, 28);
    connect(FAboutButton, &QPushButton::clicked, this, &TMainForm::AboutButtonClick);
    topRow->addWidget(FAboutButton);
    topRow->addStretch(1);
    FTransferPanel = new TTransferPanel(central);
    topRow->addWidget(FTransferPanel);
    BuildAbortButton(central);
    topRow->addWidget(FAbortButton);
    layout->addLayout(topRow);

    auto *body = new QHBoxLayout;
    body->addWidget(FTreeView);
    // Stretch 1 gives the page stack all spare width, since the tree's width is fixed.
    body->addWidget(FPageList, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    FStatus = std::make_unique<TStatusPanels>(statusBar());
    // The scanner panel starts out showing the scanner as off.
    FStatus->SetScannerState(u"СШК: откл"_s);
}

void TMainForm::BuildAbortButton(QWidget *parent)
{
    FAbortButton = new QPushButton(u"Прервать"_s, parent);
    FAbortButton->setObjectName(u"AbortButton"_s);
    FAbortButton->setToolTip(u"Прервать обмен с ККТ (Esc)"_s);
    FAbortButton->setMinimumSize(140, 28);
    // Keeps Enter from pressing this button when focus lies elsewhere.
    FAbortButton->setAutoDefault(false);
    FAbortButton->hide();
    // The one control the user reaches while an exchange is awaited.
    TUiWaiter::LetInputThrough(FAbortButton);
    connect(FAbortButton, &QPushButton::clicked, this, [this] { FServices.Waiter->Abort(); });
    // A single-shot delay, so an exchange that ends quickly never flashes the button.
    FAbortButtonTimer = new QTimer(this);
    FAbortButtonTimer->setSingleShot(true);
    FAbortButtonTimer->setInterval(AbortButtonDelayMs);
    connect(FAbortButtonTimer, &QTimer::timeout, FAbortButton, &QWidget::show);
    // An Escape key press counts as a request to abort the wait.
    FServices.Waiter->IsAbortKey = [](const QEvent &event) {
        return event.type() == QEvent::KeyPress && static_cast<const QKeyEvent &>(event).key() == Qt::Key_Escape;
    };
    FServices.Waiter->AbortableChanged = [this](bool waiting) {
        if (waiting) {
            FAbortButtonTimer->start();
        } else {
            // Stopping the timer matters as well as hiding: a wait that ends before the delay
            // would otherwise show the button afterwards.
            FAbortButtonTimer->stop();
            FAbortButton->hide();
        }
    };
}

QList<TPageEntry> TMainForm::PageEntries()
{
    QList<TPageEntry> pages = OverviewPageEntries();
    // The information page gets the main form itself and the register menu, which it offers from
    // its memo.
    pages += {{.Tag = ptInfo,
               .Caption = u"Информация о ККТ"_s,
               .Place = 20,
               .Create = [this](TShell &) { return new TInfoPage(*this, FKktMenu); }},
              {.Tag = ptState, .Caption = u"Состояние ККТ"_s, .Place = 30, .Create = [](TShell &shell) {
                   return new TStatePage(shell);
               }}};
    pages += HealthPageEntries();
    pages += FiscalPageEntries();
    pages += ReceiptPageEntries();
    pages += ConfigPageEntries();
    pages += ServicePageEntries();
    // The tree's order; the page stack's does not matter.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const TPageEntry &a, const TPageEntry &b) { return a.Place < b.Place; });
    return pages;
}

void TMainForm::BuildTree(QWidget *parent, const QList<TPageEntry> &pages)
{
    FTreeView = new QTreeWidget(parent);
    FTreeView->setObjectName(u"TreeView"_s);
    FTreeView->setAccessibleName(u"Разделы"_s);
    FTreeView->setHeaderHidden(true);
    FTreeView->setRootIsDecorated(true);
    for (const TPageEntry &page : pages)
        if (page.Parent < 0 && !page.Caption.isEmpty())
            FTreeView->addTopLevelItem(NewNavItem(page, pages));
    // The width below does not depend on this, because TreeWidthForItems measures collapsed items
    // too.
    FTreeView->expandAll();
    FTreeView->setFixedWidth(TreeWidthForItems(*FTreeView));
    // Both signals are needed: clicking the item that is already current changes nothing, so only
    // itemClicked reports it. A click that does change the item calls TreeViewChange twice.
    connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this] { TreeViewChange(); });
    connect(FTreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewChange(); });
}

void TMainForm::BuildPages(const QList<TPageEntry> &pages)
{
    // Every entry gets a page, in sorted order, and the form itself is passed as the shell.
    for (const TPageEntry &page : pages)
        FPageList->addWidget(page.Create(*this));
}
