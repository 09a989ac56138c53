#include "app/MainForm.h"

#include "app/StatusPanels.h"
#include "app/pages/InfoPages.h"
#include "app/shell/PageFrame.h"
#include "config/ui/ConfigPages.h"
#include "fiscal/ui/FiscalPages.h"
#include "receipts/ui/ReceiptPages.h"
#include "service/ui/ServicePages.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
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
        {u"Информация о ККТ"_s, ptInfo, {}},
        {u"Состояние ККТ"_s, ptState, {}},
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

} // namespace

void TMainForm::BuildWindow()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 6, 6, 0);

    auto *topRow = new QHBoxLayout;
    FSelectKktButton = new QToolButton(central);
    FSelectKktButton->setObjectName(u"SelectKktButton"_s);
    FSelectKktButton->setText(u"Выбор кассы"_s);
    FSelectKktButton->setPopupMode(QToolButton::InstantPopup);
    FSelectKktButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FSelectKktButton->setMinimumSize(140, 28);
    FKktMenu = new QMenu(FSelectKktButton);
    FKktMenu->setObjectName(u"KktMenu"_s);
    FKktMenuGroup = new QActionGroup(FKktMenu);
    FKktMenuGroup->setExclusive(true);
    FSelectKktButton->setMenu(FKktMenu);
    connect(FKktMenu, &QMenu::aboutToShow, this, [this] {
        FKktMenu->setMinimumWidth(FSelectKktButton->width());
        for (QAction *action : FKktMenu->actions())
            action->setChecked(action->data().toInt() == FKktSelectedIndex);
    });
    topRow->addWidget(FSelectKktButton);
    auto *setupButton = new QPushButton(u"Настройка"_s, central);
    setupButton->setObjectName(u"SetupButton"_s);
    setupButton->setMinimumSize(140, 28);
    connect(setupButton, &QPushButton::clicked, this, &TMainForm::SetupButtonClick);
    topRow->addWidget(setupButton);
    auto *aboutButton = new QPushButton(u"О программе"_s, central);
    aboutButton->setObjectName(u"AboutButton"_s);
    aboutButton->setMinimumSize(140, 28);
    connect(aboutButton, &QPushButton::clicked, this, &TMainForm::AboutButtonClick);
    topRow->addWidget(aboutButton);
    topRow->addStretch(1);
    layout->addLayout(topRow);

    auto *body = new QHBoxLayout;
    BuildTree();
    FPageList = new QStackedWidget(central);
    FPageList->setObjectName(u"PageList"_s);
    BuildPages();
    body->addWidget(FTreeView);
    body->addWidget(FPageList, 1);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    FStatus = std::make_unique<TStatusPanels>(statusBar());
    FStatus->SetScannerState(u"СШК: откл"_s);
}

void TMainForm::BuildTree()
{
    FTreeView = new QTreeWidget;
    FTreeView->setObjectName(u"TreeView"_s);
    FTreeView->setHeaderHidden(true);
    FTreeView->setFixedWidth(210);
    FTreeView->setRootIsDecorated(true);
    for (const TNavNode &node : NavNodes())
        FTreeView->addTopLevelItem(NewNavItem(node));
    FTreeView->expandAll();
    connect(FTreeView, &QTreeWidget::currentItemChanged, this, [this] { TreeViewChange(); });
    connect(FTreeView, &QTreeWidget::itemClicked, this, [this] { TreeViewChange(); });
}

void TMainForm::BuildPages()
{
    QList<TPageFrame *> pages = {new TInfoPage(*this, FKktMenu), new TStatePage(*this)};
    pages += CreateFiscalPages(*this);
    pages += CreateReceiptPages(*this);
    pages += CreateConfigPages(*this);
    pages += CreateServicePages(*this);
    for (TPageFrame *page : std::as_const(pages))
        FPageList->addWidget(page);
}
