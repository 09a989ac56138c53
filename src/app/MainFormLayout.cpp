#include "app/MainForm.h"

#include "app/StatusPanels.h"
#include "app/shell/Memo.h"
#include "app/shell/PageFrame.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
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

struct TPageDef
{
    int Tag;
    QString Name;
    QString Header;
};

const QList<TPageDef> &PageDefs()
{
    static const QList<TPageDef> pages = {
        {ptInfo, u"Page_Info"_s, u"Общая информация о ККТ"_s},
        {ptState, u"Page_State"_s, u"Состояние ККТ"_s},
        {ptReg, u"Page_Reg"_s, u"Регистрация ККТ"_s},
        {ptShift, u"Page_Shift"_s, u"Кассовая смена"_s},
        {ptReceipt, u"Page_Receipt"_s, u"Кассовый чек"_s},
        {ptFnReports, u"Page_FnReports"_s, u"Отчеты ФН"_s},
        {ptFnService, u"Page_FnService"_s, u"Сервис ФН"_s},
        {ptService, u"Page_Service"_s, u"Сервис ККТ"_s},
        {ptOther, u"Page_Other"_s, u"Прочее"_s},
        {ptParams, u"Page_Params"_s, u"Параметры ККТ"_s},
        {ptParamsOptions, u"Page_Params_Options"_s, u"Параметры ККТ - Опции"_s},
        {ptParamsHeaders, u"Page_Params_Headers"_s, u"Параметры ККТ - Параметры чека"_s},
        {ptParamsUsers, u"Page_Params_Users"_s, u"Параметры ККТ - Пользователи"_s},
        {ptParamsNet, u"Page_Params_Net"_s, u"Параметры ККТ - Сетевые интерфейсы"_s},
        {ptParamsProt, u"Page_Params_Prot"_s, u"Параметры ККТ - Сетевые протоколы"_s},
        {ptParamsOfd, u"Page_Params_Ofd"_s, u"Параметры ККТ - Серверы"_s},
        {ptCloseFn, u"Page_CloseFn"_s, u"Сервис ФН - Закрытие ФН"_s},
    };
    return pages;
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

QPushButton *NewButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setMinimumHeight(28);
    return button;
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
    for (const TPageDef &def : PageDefs()) {
        auto *page = new TPageFrame(def.Tag, def.Header);
        page->setObjectName(def.Name);
        FPageList->addWidget(page);
    }
    BuildInfoPages();
    BuildParamsPage();

    FRegFactNumLabel = new QLabel(u"ЗН ККТ:  "_s);
    FRegFactNumLabel->setObjectName(u"RegFactNumLabel"_s);
    Page(ptReg)->Body()->addWidget(FRegFactNumLabel);
    Page(ptReg)->Body()->addStretch(1);

    FReceiptMemo = AddMemoPage(Page(ptReceipt), u"ReceiptMemo"_s, nullptr);
    FFnReportMemo = AddMemoPage(Page(ptFnReports), u"FnReportMemo"_s, nullptr);
    for (int tag : {ptFnService, ptService, ptOther, ptCloseFn, ptParamsOptions, ptParamsHeaders, ptParamsUsers,
                    ptParamsNet, ptParamsProt, ptParamsOfd})
        Page(tag)->Body()->addStretch(1);
}

TMemo *TMainForm::AddMemoPage(TPageFrame *page, const QString &memoName, QPushButton *button)
{
    auto *memo = new TMemo(page);
    memo->setObjectName(memoName);
    page->Body()->addWidget(memo, 1);
    if (button) {
        auto *row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        page->Body()->addLayout(row);
    }
    return memo;
}

void TMainForm::BuildInfoPages()
{
    FReadInfoButton = NewButton(u"ReadInfoButton"_s, u"Прочитать из ККТ"_s);
    FInfoMemo = AddMemoPage(Page(ptInfo), u"InfoMemo"_s, FReadInfoButton);
    connect(FReadInfoButton, &QPushButton::clicked, this, [this] { ReadInfoButtonClick(); });
    // A right click on the information opens the register menu.
    FInfoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FInfoMemo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { FKktMenu->popup(FInfoMemo->viewport()->mapToGlobal(pos)); });

    FReadStateButton = NewButton(u"ReadStateButton"_s, u"Прочитать из ККТ"_s);
    FStateMemo = AddMemoPage(Page(ptState), u"StateMemo"_s, FReadStateButton);
    connect(FReadStateButton, &QPushButton::clicked, this, [this] { ReadStateButtonClick(); });

    FReadShiftStateButton = NewButton(u"ReadShiftStateButton"_s, u"Состояние текущей смены"_s);
    FShiftMemo = AddMemoPage(Page(ptShift), u"ShiftMemo"_s, FReadShiftStateButton);
    connect(FReadShiftStateButton, &QPushButton::clicked, this, [this] { ReadShiftStateButtonClick(); });
}

void TMainForm::BuildParamsPage()
{
    const struct
    {
        QString Name;
        QString Caption;
        int Tag;
    } links[] = {
        {u"OptionsLinkLabel"_s, u"Опции"_s, ptParamsOptions},
        {u"HeadersLinkLabel"_s, u"Параметры чека"_s, ptParamsHeaders},
        {u"UsersLinkLabel"_s, u"Пользователи ККТ"_s, ptParamsUsers},
        {u"NetLinkLabel"_s, u"Сетевые интерфейсы"_s, ptParamsNet},
        {u"ProtLinkLabel"_s, u"Сетевые протоколы"_s, ptParamsProt},
        {u"OfdLinkLabel"_s, u"Серверы"_s, ptParamsOfd},
    };
    TPageFrame *page = Page(ptParams);
    for (const auto &link : links) {
        auto *label = new QLabel(u"<a href=\"#\">"_s + link.Caption + u"</a>"_s, page);
        label->setObjectName(link.Name);
        label->setMinimumHeight(26);
        const int tag = link.Tag;
        connect(label, &QLabel::linkActivated, this, [this, tag] { SelectNavNode(FTreeView, tag); });
        page->Body()->addWidget(label);
    }
    page->Body()->addStretch(1);
}
