/*
 * Tests of the main window. They cover restoring and saving its geometry, factory mode, the
 * navigation tree and its pages, and the register probe at start-up and on selection. They also
 * cover the register menu, the settings and about dialogs, and the Tab order. Modal dialogs are
 * driven by WhenModalShown, which queues a zero-delay timer before the click that opens the
 * dialog. The timer then works the dialog from inside its own event loop. Settings written before
 * NewForm are the ones the window reads at construction.
 */
#include "support/MainFormFixture.h"

#include "fiscal/ui/RegPage.h"
#include "service/ui/ServicePage.h"
#include "shell/ui/Memo.h"
#include "shell/ui/PageFrame.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QSpinBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace Qt::Literals::StringLiterals;

using MainFormTest = TMainFormTest;

// With no saved geometry, the window is centred at 880×700. On a 1920×1080 screen it lands at
// (960−440, 540−350) = (520, 190). Outside factory mode the logo file name stays empty.
TEST_F(MainFormTest, StartsCentredAtItsOwnSizeOnTheInformationPage)
{
    TMainForm &form = NewForm();
    EXPECT_EQ(form.windowTitle(), u"ККТ Зорвик-740Ф"_s);
    EXPECT_EQ(form.size(), QSize(880, 700));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.pos(), QPoint(screen.width() / 2 - 440, screen.height() / 2 - 350));
    EXPECT_EQ(form.CurrentPage()->Tag(), ptInfo);
    EXPECT_TRUE(PageOf<TServicePage>(ptService)->ServiceFiles().LogoFilename.isEmpty());
}

TEST_F(MainFormTest, SavedGeometryIsUsedAndTheStateIsSavedAtClose)
{
    Settings.WriteInteger(u"MainForm"_s, u"Width"_s, 1000);
    Settings.WriteInteger(u"MainForm"_s, u"Height"_s, 760);
    Settings.WriteInteger(u"MainForm"_s, u"Left"_s, 12);
    Settings.WriteInteger(u"MainForm"_s, u"Top"_s, 34);
    TMainForm &form = NewForm();
    EXPECT_EQ(form.geometry().size(), QSize(1000, 760));
    EXPECT_EQ(form.pos(), QPoint(12, 34));

    // The window is shown before resizing and closing, so the size saved at close is the one it
    // has on screen.
    form.show();
    form.resize(1100, 800);
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(Settings.ReadInteger(u"MainForm"_s, u"Width"_s, 0), 1100);
    EXPECT_EQ(Settings.ReadInteger(u"MainForm"_s, u"Height"_s, 0), 800);
    // The fallback "missing" would come back if the key were absent, so an empty result means the
    // key was written empty at close.
    EXPECT_TRUE(Settings.ReadString(u"Files"_s, u"FwUpdateFilename"_s, u"missing"_s).isEmpty());
}

// A window 5000×4000 at (−9000, 7000) must end up wholly inside the screen's available area, which
// requires moving it and shrinking it.
TEST_F(MainFormTest, APlaceOffEveryScreenComesBackOnTheScreenAndAMaximisedWindowMaximised)
{
    Settings.WriteInteger(u"MainForm"_s, u"Width"_s, 5000);
    Settings.WriteInteger(u"MainForm"_s, u"Height"_s, 4000);
    Settings.WriteInteger(u"MainForm"_s, u"Left"_s, -9000);
    Settings.WriteInteger(u"MainForm"_s, u"Top"_s, 7000);
    TMainForm &form = NewForm();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(form.pos(), form.size()))) << "brought back whole onto the screen";

    Settings.WriteBool(u"MainForm"_s, u"Maximized"_s, true);
    Settings.WriteInteger(u"MainForm"_s, u"Width"_s, 900);
    Settings.WriteInteger(u"MainForm"_s, u"Height"_s, 650);
    TMainForm &maximised = NewForm();
    // isMaximized is checked only after show(); the saved flag is applied when the window is
    // shown.
    maximised.show();
    EXPECT_TRUE(maximised.isMaximized());
    EXPECT_TRUE(maximised.close());
    EXPECT_TRUE(Settings.ReadBool(u"MainForm"_s, u"Maximized"_s, false));
    // With the window maximised, the saved width is still the normal 900, not the maximised screen
    // width.
    EXPECT_EQ(Settings.ReadInteger(u"MainForm"_s, u"Width"_s, 0), 900) << "the normal size, not the screen's";
}

TEST_F(MainFormTest, ClosingWithAReadOnlySettingsFileReportsAndStillCloses)
{
    TMainForm &form = NewForm();
    form.show();
    // With the settings file readable only by its owner, saving at close fails.
    ASSERT_TRUE(QFile::setPermissions(Settings.FileName(), QFileDevice::ReadOwner));
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Информация"_s);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Не удается сохранить состояние программы\r\n\r\n"_s));
    // The prefix "Не удается сохранить состояние программы" plus two CRLFs is 44 characters, so a
    // length above 45 means error text follows it.
    EXPECT_GT(Dialogs.Messages[0].Text.size(), 45) << "the error text follows";
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
}

// In factory mode the window opens on the service page, and the file fields are filled with
// ProgramDir plus the shipped file names.
TEST_F(MainFormTest, FactoryModeStartsOnTheServicePageWithShippedFiles)
{
    Settings.WriteBool(u"Common"_s, u"FactoryMode"_s, true);
    TMainForm &form = NewForm();
    EXPECT_TRUE(form.FactoryMode());
    EXPECT_EQ(form.CurrentPage()->Tag(), ptService);
    EXPECT_EQ(PageOf<TServicePage>(ptService)->ServiceFiles().FwWiFiUpdateFilename1, Paths.ProgramDir + u"8266WFB1.bin"_s);
    EXPECT_EQ(PageOf<TServicePage>(ptService)->ServiceFiles().LogoFilename, Paths.ProgramDir + u"ilogo.bmp"_s);
}

TEST_F(MainFormTest, TreeHasEveryNodeWithItsTagAndEveryPageItsHeader)
{
    NewForm();
    auto *tree = Find<QTreeWidget>(u"TreeView"_s);
    QStringList nodes;
    // The iterator walks the tree in pre-order, so children follow their parent; each node's
    // UserRole holds the tag of the page it opens.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        nodes << (*it)->text(0) + u"="_s + QString::number((*it)->data(0, Qt::UserRole).toInt());
    EXPECT_EQ(nodes, (QStringList{u"Обзор касс=18"_s, u"Информация о ККТ=0"_s, u"Состояние ККТ=1"_s, u"Проверка ККТ=17"_s,
                                  u"Регистрация ККТ=3"_s, u"Кассовая смена=4"_s, u"Кассовый чек=16"_s,
                                  u"Отчеты ФН=5"_s, u"Сервис ФН=12"_s, u"Сервис ККТ=14"_s, u"Прочее=13"_s,
                                  u"Параметры ККТ=2"_s, u"Опции=8"_s,
                                  u"Параметры чека=6"_s, u"Пользователи=7"_s, u"Сетевые интерфейсы=9"_s,
                                  u"Сетевые протоколы=10"_s, u"Серверы=11"_s}));
    // Counting from zero, "Параметры ККТ" is top-level item 11, and the six entries after it in
    // the list are its children.
    EXPECT_EQ(tree->topLevelItem(11)->childCount(), 6);

    // ptCloseFn has a page and a header even though no tree node carries its tag.
    const struct
    {
        int Tag;
        QString Name;
        QString Header;
    } pages[] = {{ptOverview, u"Page_Overview"_s, u"Обзор касс"_s},
                 {ptInfo, u"Page_Info"_s, u"Общая информация о ККТ"_s},
                 {ptState, u"Page_State"_s, u"Состояние ККТ"_s},
                 {ptHealth, u"Page_Health"_s, u"Проверка ККТ"_s},
                 {ptReg, u"Page_Reg"_s, u"Регистрация ККТ"_s},
                 {ptShift, u"Page_Shift"_s, u"Кассовая смена"_s},
                 {ptReceipt, u"Page_Receipt"_s, u"Кассовый чек"_s},
                 {ptFnReports, u"Page_FnReports"_s, u"Отчеты ФН"_s},
                 {ptFnService, u"Page_FnService"_s, u"Сервис ФН"_s},
                 {ptService, u"Page_Service"_s, u"Сервис ККТ"_s},
                 {ptOther, u"Page_Other"_s, u"Прочее"_s},
                 {ptParams, u"Page_Params"_s, u"Параметры ККТ"_s},
                 {ptCloseFn, u"Page_CloseFn"_s, u"Сервис ФН - Закрытие ФН"_s}};
    for (const auto &page : pages) {
        ASSERT_NE(Form->Page(page.Tag), nullptr) << page.Tag;
        EXPECT_EQ(Form->Page(page.Tag)->objectName(), page.Name);
        EXPECT_EQ(Form->Page(page.Tag)->Header()->text(), page.Header);
    }
    // The parameter sub-pages are checked only for existence.
    for (int tag : {ptParamsOptions, ptParamsHeaders, ptParamsUsers, ptParamsNet, ptParamsProt, ptParamsOfd})
        EXPECT_NE(Form->Page(tag), nullptr) << tag;
}

TEST_F(MainFormTest, TreeLinksAndTagsSelectPages)
{
    TMainForm &form = NewForm();
    auto *tree = Find<QTreeWidget>(u"TreeView"_s);
    // SelectNavNode moves both the tree's current item and the shown page.
    form.SelectNavNode(tree, ptShift);
    EXPECT_EQ(form.CurrentPage()->Tag(), ptShift);
    EXPECT_EQ(tree->currentItem()->text(0), u"Кассовая смена"_s);

    // A tag that nothing carries changes nothing.
    form.SelectNavNode(tree, 99);
    form.ShowPageByTag(99);
    EXPECT_EQ(form.CurrentPage()->Tag(), ptShift);

    const struct
    {
        QString Label;
        QString Caption;
        int Tag;
    } links[] = {{u"OptionsLinkLabel"_s, u"Опции"_s, 8},       {u"HeadersLinkLabel"_s, u"Параметры чека"_s, 6},
                 {u"UsersLinkLabel"_s, u"Пользователи ККТ"_s, 7}, {u"NetLinkLabel"_s, u"Сетевые интерфейсы"_s, 9},
                 {u"ProtLinkLabel"_s, u"Сетевые протоколы"_s, 10}, {u"OfdLinkLabel"_s, u"Серверы"_s, 11}};
    for (const auto &link : links) {
        auto *label = Find<QLabel>(link.Label);
        EXPECT_TRUE(label->text().contains(link.Caption));
        // The href passed is ignored: any activation of a link label opens its own page, and the
        // tree's current item follows it.
        emit label->linkActivated(u"#"_s);
        EXPECT_EQ(form.CurrentPage()->Tag(), link.Tag) << link.Label.toStdString();
        EXPECT_EQ(tree->currentItem()->data(0, Qt::UserRole).toInt(), link.Tag);
    }
}

// The panels hold the register name indented by seven spaces, the address, the factory number, an
// empty activity line and the СШК state.
TEST_F(MainFormTest, StartUpProbeShowsTheConnectedRegister)
{
    NewForm();
    EXPECT_EQ(Panel(0), u"       Касса у окна"_s);
    EXPECT_EQ(Panel(1), u"  127.0.0.1"_s);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);
    EXPECT_EQ(Panel(3), QString());
    EXPECT_EQ(Panel(4), u"СШК: откл"_s);
    EXPECT_FALSE(Find<QLabel>(u"ConnectedImage"_s)->isHidden());
    EXPECT_TRUE(Find<QLabel>(u"NoConnectionImage"_s)->isHidden());
    EXPECT_EQ(Find<QLabel>(u"RegFactNumLabel"_s)->text(), u"ЗН ККТ:  07400012345678"_s);
    EXPECT_EQ(PageOf<TRegPage>(ptReg)->KKtRegInfo().KktNum, u"07400012345678"_s);
    // The read timeout and the trace log directory under ProgramDir are taken from the connection
    // parameters the form built.
    EXPECT_EQ(Form->ConnectionParams().ReadTimeout, 5000);
    EXPECT_EQ(Form->ConnectionParams().LogDirectory, Paths.ProgramDir + u"TraceLog"_s);
}

TEST_F(MainFormTest, TheWindowIsShownBeforeTheRegisterIsProbed)
{
    Form = std::make_unique<TMainForm>(Settings, Paths, TAppServices{&Dialogs, &Waiter});
    EXPECT_EQ(Host.Faults().ConnectionCount(), 0);
    EXPECT_EQ(Panel(0), u"       Касса у окна"_s);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  "_s);

    // The probe starts once the window is up and says so while it runs.
    Host.Faults().SetAnswerDelayMs(100);
    QString activityDuringProbe;
    // A zero-interval timer fires on each pass of the event loop. The lambda keeps overwriting the
    // text while it is empty, so it holds the first non-empty panel-3 text seen during the probe.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (activityDuringProbe.isEmpty())
            activityDuringProbe = Panel(3);
    });
    watch.start(0);
    Form->show();
    // show() only queues the probe; nothing connects until events are processed.
    EXPECT_EQ(Host.Faults().ConnectionCount(), 0);
    QCoreApplication::processEvents(); // the queued probe, whole
    EXPECT_EQ(Host.Faults().ConnectionCount(), 1);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);
    EXPECT_EQ(activityDuringProbe, u"  Проверка связи с ККТ ..."_s);
    EXPECT_EQ(Panel(3), QString());
    EXPECT_FALSE(Find<QLabel>(u"ConnectedImage"_s)->isHidden());

    // Only the first showing probes.
    Form->hide();
    Form->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Host.Faults().ConnectionCount(), 1);
}

TEST_F(MainFormTest, SelectingResetsPagesOnlyForANewNumberButProbesEveryTime)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Первая"_s), Register(u"Вторая"_s)}));
    TMainForm &form = NewForm();
    auto *memo = Find<TMemo>(u"InfoMemo"_s);
    memo->AddLine(u"прочитано раньше"_s);
    const int connections = Host.Faults().ConnectionCount();

    // Reselecting the current entry probes again but keeps what the pages already show.
    form.SelectKkt(1);
    EXPECT_EQ(memo->Lines(), QStringList{u"прочитано раньше"_s});
    EXPECT_EQ(Host.Faults().ConnectionCount(), connections + 1);

    // Switching to the other entry clears the memo and shows the new name.
    form.SelectKkt(2);
    EXPECT_TRUE(memo->Lines().isEmpty());
    EXPECT_EQ(Panel(0), u"       Вторая"_s);
    EXPECT_EQ(Host.Faults().ConnectionCount(), connections + 2);
}

TEST_F(MainFormTest, ARegisterRefusingTheSessionCountsAsConnected)
{
    // The register answers but refuses the session with code 22: it counts as connected, but no
    // factory number is read.
    Host.Faults().RefuseCommand(u"OpenSession"_s, 22, u"Неверный пароль подключения"_s);
    NewForm();
    EXPECT_FALSE(Find<QLabel>(u"ConnectedImage"_s)->isHidden());
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  "_s);
}

TEST_F(MainFormTest, AnUnreachableRegisterShowsNoConnectionAndKeepsTheNumber)
{
    TMainForm &form = NewForm();
    ASSERT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);

    // The same number again, now unreachable: no reset, the number stays.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Есть"_s, RefusedPort())}));
    // Same entry index, now on a refused port: the images swap, but the factory number from the
    // earlier probe stays on panel 2.
    form.SelectKkt(1);
    EXPECT_TRUE(Find<QLabel>(u"ConnectedImage"_s)->isHidden());
    EXPECT_FALSE(Find<QLabel>(u"NoConnectionImage"_s)->isHidden());
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);
}

TEST_F(MainFormTest, ARegisterThatDoesNotAnswerLeavesAHintWhereToLook)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Касса 1"_s, RefusedPort())}));
    NewForm();
    EXPECT_EQ(Panel(3), u"  ККТ не отвечает: «Выбор кассы» или «Настройка» → «Изменить» → «Поиск ...»"_s);
    // The next operation shows its own activity and clears the hint.
    Find<QPushButton>(u"ReadStateButton"_s)->click();
    EXPECT_EQ(Panel(3), QString());
}

TEST_F(MainFormTest, RegisterMenuListsTheRegistersAndSelectsThePickedOne)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Первая"_s), Register(u"Вторая & Ко"_s)}));
    NewForm();
    // Menu entries follow the list order; a trigger selects by position counted from 1.
    auto *menu = Find<QMenu>(u"KktMenu"_s);
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 2);
    // The ampersand is doubled so that Qt shows it literally instead of taking it as a mnemonic
    // marker.
    EXPECT_EQ(items[1]->text(), u"Вторая && Ко"_s);
    // Check marks are set when the menu is about to show, so the signal is emitted by hand before
    // reading them.
    emit menu->aboutToShow();
    EXPECT_TRUE(items[0]->isChecked());

    items[1]->trigger();
    EXPECT_EQ(Form->KktSelectedIndex(), 2);
    // The selection is saved to settings right away, not only at close.
    EXPECT_EQ(Settings.ReadInteger(u"Common"_s, u"KktSelectedIndex"_s, 0), 2);
    EXPECT_EQ(Panel(0), u"       Вторая & Ко"_s);
    emit menu->aboutToShow();
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_FALSE(items[0]->isChecked());
}

TEST_F(MainFormTest, ASelectedIndexBeyondTheListReadsAsADefaultRegister)
{
    // Entry 4 has only an address and port on file, on loopback: the default
    // address (checked by the settings tests) is another machine, which no
    // test may probe.
    Settings.WriteInteger(u"Common"_s, u"KktSelectedIndex"_s, 4);
    // Only the address and the port are written for entry 4; the name and passwords asserted below
    // come from the defaults for missing keys.
    Settings.WriteString(TKktList::Section, TKktList::KeyName(4, u"IP"_s), u"127.0.0.1"_s);
    Settings.WriteInteger(TKktList::Section, TKktList::KeyName(4, u"Port"_s), RefusedPort());
    NewForm();
    EXPECT_EQ(Form->KktSelectedIndex(), 4);
    EXPECT_EQ(Panel(0), u"       Касса 1"_s);
    EXPECT_EQ(Panel(1), u"  127.0.0.1"_s);
    EXPECT_EQ(Form->ConnectionParams().UserPass, u"30"_s);
    EXPECT_EQ(Form->ConnectionParams().ConnectionPassword, u"Talvoni"_s);
}

// An INN with no cashier name fails the check, and the reason is written to the given memo after a
// blank line.
TEST_F(MainFormTest, CashierCheckWritesItsReasonIntoTheMemo)
{
    Settings.WriteString(u"Cashier"_s, u"INN"_s, u"500100732259"_s);
    TMainForm &form = NewForm();
    auto *memo = Find<TMemo>(u"ShiftMemo"_s);
    EXPECT_FALSE(form.CheckCashierSettings(memo));
    EXPECT_EQ(memo->Lines()[0], QString());
    EXPECT_TRUE(memo->Lines()[1].startsWith(u"В настройке программы указан ИНН кассира, но не указано имя"_s));
}

// The settings dialog and the about box are modal: a timer answers them once
// they are up.
void WhenModalShown(const QString &dialogName, std::function<void(QWidget &)> action)
{
    // A zero-delay timer is queued before the click that opens the dialog; the click blocks in the
    // dialog's event loop, where the timer then fires. The action must close the dialog, or the
    // click never returns. A failed ASSERT inside the lambda only leaves the lambda.
    QTimer::singleShot(0, [dialogName, action] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), dialogName);
        action(*dialog);
    });
}

TEST_F(MainFormTest, SettingsOkRebuildsTheMenuAndReselectsTheRegister)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Первая"_s), Register(u"Вторая"_s)}));
    Settings.WriteInteger(u"Common"_s, u"KktSelectedIndex"_s, 2);
    NewForm();
    ASSERT_EQ(Form->KktSelectedIndex(), 2);

    // The one queued answer confirms the delete question that DeleteButton raises.
    Dialogs.Answers = {daOk}; // "Удалить выбранную ККТ?"
    WhenModalShown(u"SetupForm"_s, [](QWidget &dialog) {
        // Row 1 counted from zero is the second register, the one that is currently selected.
        dialog.findChild<QTableView *>(u"KktListDBGrid"_s)->selectRow(1);
        dialog.findChild<QPushButton *>(u"DeleteButton"_s)->click();
        dialog.findChild<QPushButton *>(u"OkButton"_s)->click();
    });
    Find<QPushButton>(u"SetupButton"_s)->click();

    // After OK, the menu is rebuilt from the shortened list; the saved index 2 no longer exists,
    // so selection falls back to 1 and is saved.
    EXPECT_EQ(Find<QMenu>(u"KktMenu"_s)->actions().size(), 1);
    EXPECT_EQ(Form->KktSelectedIndex(), 1);
    EXPECT_EQ(Settings.ReadInteger(u"Common"_s, u"KktSelectedIndex"_s, 0), 1);
    EXPECT_EQ(Panel(0), u"       Первая"_s);
}

TEST_F(MainFormTest, ANewcomersFirstRegisterBecomesCurrentAndEnterAcceptsTheSettings)
{
    // A first run: only the untouched default register. The window is not
    // shown, so that address is never probed.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {TKktList::DefaultEntry(Settings)}));
    Form = std::make_unique<TMainForm>(Settings, Paths, TAppServices{&Dialogs, &Waiter});
    const quint16 port = Host.Port();
    // Setting up the second handler inside the first queues it before the Add click, so it answers
    // the edit dialog that the click opens.
    WhenModalShown(u"SetupForm"_s, [port](QWidget &setup) {
        auto *ok = setup.findChild<QPushButton *>(u"OkButton"_s);
        EXPECT_TRUE(ok->isDefault());
        WhenModalShown(u"KktEditForm"_s, [port](QWidget &edit) {
            edit.findChild<QLineEdit *>(u"IPEdit"_s)->setText(u"127.0.0.1"_s);
            edit.findChild<QSpinBox *>(u"PortSpin"_s)->setValue(port);
            edit.findChild<QPushButton *>(u"OkButton"_s)->click();
        });
        setup.findChild<QPushButton *>(u"AddButton"_s)->click();
        // Return is pressed with focus on the default OK button, which must accept the settings
        // dialog.
        ok->setFocus();
        QTest::keyClick(&setup, Qt::Key_Return);
    });
    Find<QPushButton>(u"SetupButton"_s)->click();
    // The added register follows the default entry as number 2, becomes current and is probed at
    // the emulator host's port.
    EXPECT_EQ(Form->KktSelectedIndex(), 2);
    EXPECT_EQ(Form->ConnectionParams().TcpPort, port);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s) << "the new register was probed";
}

TEST_F(MainFormTest, AboutBoxShowsTheVersionAndCloses)
{
    NewForm();
    QString version;
    WhenModalShown(u"AboutForm"_s, [&version](QWidget &dialog) {
        version = dialog.findChild<QLabel *>(u"VersionLabel"_s)->text();
        dialog.findChild<QPushButton *>(u"OkButton"_s)->click();
    });
    Find<QPushButton>(u"AboutButton"_s)->click();
    EXPECT_FALSE(version.isEmpty());
}

// The keyboard starts at the tree with its focus drawn, and Tab reads the
// window as it is laid out: the tree, the page's controls (a scroll area is
// no stop of its own), then the window's buttons, and back to the tree.
TEST_F(MainFormTest, TabFollowsTheReadingOrderFromTheTree)
{
    TMainForm &form = NewForm();
    form.show();
    // The window must be active for a focus widget to exist and for key clicks to reach it.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *tree = Find<QTreeWidget>(u"TreeView"_s);
    EXPECT_EQ(QApplication::focusWidget(), tree);
    EXPECT_TRUE(form.testAttribute(Qt::WA_KeyboardFocusChange)) << "the focus is drawn from the start";

    for (const int tag : {ptReg, ptService, ptParamsOptions}) {
        form.SelectPage(tag);
        QList<QWidget *> stops;
        // The limit of 300 ends the loop if Tab cycles without ever reaching the tree; the tree
        // itself is not added as a stop.
        for (int i = 0; i < 300 && QApplication::focusWidget(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (QApplication::focusWidget() == tree)
                break;
            stops.append(QApplication::focusWidget());
        }
        ASSERT_EQ(QApplication::focusWidget(), tree) << "Tab comes back to the tree on page " << tag;
        const QList<QWidget *> windowButtons = {Find<QWidget>(u"SelectKktButton"_s), Find<QWidget>(u"SetupButton"_s),
                                                Find<QWidget>(u"AboutButton"_s)};
        ASSERT_GT(stops.size(), windowButtons.size());
        // The last three stops must be the window's buttons, in this order, after every control on
        // the page.
        EXPECT_EQ(stops.mid(stops.size() - windowButtons.size()), windowButtons) << "page " << tag;
        for (QWidget *stop : stops.first(stops.size() - windowButtons.size())) {
            EXPECT_TRUE(form.CurrentPage()->isAncestorOf(stop)) << stop->objectName().toStdString();
            // A scroll area is never a stop of its own; only the controls inside it take focus.
            EXPECT_FALSE(qobject_cast<QScrollArea *>(stop)) << stop->objectName().toStdString();
        }
    }
}

} // namespace
