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

using namespace Qt::Literals::StringLiterals;

namespace {

struct TNavNode
{
    QString Caption;
    int Tag;
    QList<TNavNode> Children;
};

// The navigation tree in display order.
const QList<TNavNode> &NavNodes()
{
    static const QList<TNavNode> nodes = {
        {u"Обзор касс"_s, ptOverview, {}},
        {u"Информация о ККТ"_s, ptInfo, {}},
        {u"Состояние ККТ"_s, ptState, {}},
        {u"Проверка ККТ"_s, ptHealth, {}},
        {u"Регистрация ККТ"_s, ptReg, {}},
        {u"Кассовая смена"_s, ptShift, {}},
        {u"Кассовый чек"_s, ptReceipt, {}},
        {u"Отчеты ФН"_s, ptFnReports, {}},
        {u"Сервис ФН"_s, ptFnService, {}},
        {u"Сервис ККТ"_s, ptService, {}},
        {u"Прочее"_s, ptOther, {}},
        {u"Параметры ККТ"_s,
         ptParams,
         {{u"Опции"_s, ptParamsOptions, {}},
          {u"Параметры чека"_s, ptParamsHeaders, {}},
          {u"Пользователи"_s, ptParamsUsers, {}},
          {u"Сетевые интерфейсы"_s, ptParamsNet, {}},
          {u"Сетевые протоколы"_s, ptParamsProt, {}},
          {u"Серверы"_s, ptParamsOfd, {}}}},
    };
    return nodes;
}

QTreeWidgetItem *NewNavItem(const TNavNode &node)
{
    auto *item = new QTreeWidgetItem({node.Caption});
    item->setData(0, Qt::UserRole, node.Tag);
    item->setSizeHint(0, QSize(160, 26));
    for (const TNavNode &child : node.Children)
        item->addChild(NewNavItem(child));
    return item;
}

// Wide enough for its longest item at the program's font, so nothing is elided.
int TreeWidthForItems(const QTreeWidget &tree)
{
    const QFontMetrics metrics(tree.font());
    int widest = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it) {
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
    layout->setContentsMargins(6, 6, 6, 0);

    // Made in the order Tab visits them: the tree, the page, then the
    // window's buttons above them.
    BuildTree(central);
    // The register menu first: the information page offers it as well.
    FKktMenu = new QMenu(this);
    FKktMenu->setObjectName(u"KktMenu"_s);
    FKktMenuGroup = new QActionGroup(FKktMenu);
    FKktMenuGroup->setExclusive(true);
    FPageList = new QStackedWidget(central);
    FPageList->setObjectName(u"PageList"_s);
    BuildPages();

    auto *topRow = new QHBoxLayout;
    FSelectKktButton = new QToolButton(central);
    FSelectKktButton->setObjectName(u"SelectKktButton"_s);
    FSelectKktButton->setText(u"Выбор кассы"_s);
    FSelectKktButton->setPopupMode(QToolButton::InstantPopup);
    FSelectKktButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FSelectKktButton->setMinimumSize(140, 28);
    FSelectKktButton->setMenu(FKktMenu);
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
    body->addWidget(FPageList, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    FStatus = std::make_unique<TStatusPanels>(statusBar());
    FStatus->SetScannerState(u"СШК: откл"_s);
}

void TMainForm::BuildAbortButton(QWidget *parent)
{
    FAbortButton = new QPushButton(u"Прервать"_s, parent);
    FAbortButton->setObjectName(u"AbortButton"_s);
    FAbortButton->setToolTip(u"Прервать обмен с ККТ (Esc)"_s);
    FAbortButton->setMinimumSize(140, 28);
    FAbortButton->setAutoDefault(false);
    FAbortButton->hide();
    // The one control the user reaches while an exchange is awaited.
    TUiWaiter::LetInputThrough(FAbortButton);
    connect(FAbortButton, &QPushButton::clicked, this, [this] { FServices.Waiter->Abort(); });
    FAbortButtonTimer = new QTimer(this);
    FAbortButtonTimer->setSingleShot(true);
    FAbortButtonTimer->setInterval(AbortButtonDelayMs);
    connect(FAbortButtonTimer, &QTimer::timeout, FAbortButton, &QWidget::show);
    FServices.Waiter->IsAbortKey = [](const QEvent &event) {
        return event.type() == QEvent::KeyPress && static_cast<const QKeyEvent &>(event).key() == Qt::Key_Escape;
    };
    FServices.Waiter->AbortableChanged = [this](bool waiting) {
        if (waiting) {
            FAbortButtonTimer->start();
        } else {
            FAbortButtonTimer->stop();
            FAbortButton->hide();
        }
    };
}

void TMainForm::BuildTree(QWidget *parent)
{
    FTreeView = new QTreeWidget(parent);
    FTreeView->setObjectName(u"TreeView"_s);
    FTreeView->setAccessibleName(u"Разделы"_s);
    FTreeView->setHeaderHidden(true);
    FTreeView->setRootIsDecorated(true);
    for (const TNavNode &node : NavNodes())
        FTreeView->addTopLevelItem(NewNavItem(node));
    FTreeView->expandAll();
    FTreeView->setFixedWidth(TreeWidthForItems(*FTreeView));
    connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this] { TreeViewChange(); });
    connect(FTreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewChange(); });
}

void TMainForm::BuildPages()
{
    QList<TPageFrame *> pages = CreateOverviewPages(*this);
    pages += {new TInfoPage(*this, FKktMenu), new TStatePage(*this)};
    pages += CreateHealthPages(*this);
    pages += CreateFiscalPages(*this);
    pages += CreateReceiptPages(*this);
    pages += CreateConfigPages(*this);
    pages += CreateServicePages(*this);
    for (TPageFrame *page : std::as_const(pages))
        FPageList->addWidget(page);
}
