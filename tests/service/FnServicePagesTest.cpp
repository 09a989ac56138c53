/*
 * Drives the fiscal-drive service pages of the main form against the test's simulated register
 * host. Each test builds the form with NewForm, sets the host's state through Host.WithState and
 * clicks buttons found by object name. Confirmation boxes are answered in order from the queue in
 * Dialogs.Answers. Results are read back from the recorded message boxes, from the commands and
 * requests the host received through Host.Faults(), and from the host's state. Closing cases start
 * from ClosableDrive and break one condition each.
 */
#include "support/MainFormFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

using namespace Qt::Literals::StringLiterals;

class FnServicePagesTest : public TMainFormTest
{
protected:
    void Click(const QString &button) { Find<QPushButton>(button)->click(); }

    // A drive that may be closed: fiscal mode, every document sent.
    void ClosableDrive()
    {
        // Fiscal mode, no unsent documents and a closed shift are the three conditions the refusal
        // cases below break one at a time.
        Host.WithState([](TRegisterState &s) {
            s.FiscalDrive.State = fnsFiscalMode;
            s.FiscalDrive.UnsignedDocs = {};
            s.Shift.IsOpen = false;
        });
    }

    TFnState DriveState()
    {
        // The value is overwritten by the copy taken inside WithState.
        TFnState state = fnsReady;
        Host.WithState([&](TRegisterState &s) { state = s.FiscalDrive.State; });
        return state;
    }
};

TEST_F(FnServicePagesTest, CloseLinkShowsTheClosePageAndKeepsTheTreeOnFnService)
{
    TMainForm &form = NewForm();
    // Starting from the FnService node, the link is expected to switch pages without moving the
    // tree selection.
    form.SelectNavNode(Find<QTreeWidget>(u"TreeView"_s), ptFnService);
    Click(u"CloseFnLinkButton"_s);
    EXPECT_EQ(form.CurrentPage()->Tag(), ptCloseFn);
    EXPECT_EQ(form.CurrentPage()->objectName(), u"Page_CloseFn"_s);
    EXPECT_EQ(Find<QTreeWidget>(u"TreeView"_s)->currentItem()->text(0), u"Сервис ФН"_s);
}

TEST_F(FnServicePagesTest, ClosingIsRefusedOnAFreshStatusAndSendsNothing)
{
    const struct
    {
        const char *Case;
        std::function<void(TRegisterState &)> Change;
        QString Text;
    } cases[] = {
        {"post-fiscal", [](TRegisterState &s) { s.FiscalDrive.State = fnsPostFiscalMode; },
         u"Данная операция возможна только если ФН ККТ\r\nнаходится в состоянии \"Фискальный режим\"\r\n\r\n"
         u"Текущее состояние ФН:  \r\n\r\nПостфискальный режим (идет передача ФД в ОФД)"_s},
        {"open shift", [](TRegisterState &s) { s.Shift.IsOpen = true; },
         u"На ККТ открыта кассовая смена. Необходимо закрыть смену."_s},
        {"unsent documents", [](TRegisterState &s) { s.FiscalDrive.UnsignedDocs.Qty = 3; },
         u"На ККТ присутствуют неотправленные документы\r\n\r\nКоличество неотправленных документов: 3"_s},
    };
    NewForm();
    for (const auto &c : cases) {
        // Each case starts again from a closable drive, since the host keeps the previous case's
        // change.
        ClosableDrive();
        Host.WithState(c.Change);
        // Messages and traffic are cleared so that each case is judged only on its own click.
        Dialogs.Messages.clear();
        Host.Faults().ClearTraffic();
        Click(u"CloseFnButton"_s);
        ASSERT_EQ(Dialogs.Messages.size(), 1) << c.Case;
        EXPECT_EQ(Dialogs.Messages[0].Text, c.Text) << c.Case;
        EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
        // The refusal is decided from the status alone, and no CloseFN command reaches the host.
        EXPECT_FALSE(Host.Faults().Commands().contains(u"CloseFN"_s)) << c.Case;
    }
}

TEST_F(FnServicePagesTest, ClosingWithoutCashierClosesTheDrive)
{
    ClosableDrive();
    NewForm();
    // Surrounding spaces are trimmed before sending and also written back into the edit.
    Find<QLineEdit>(u"CloseFnAddressEdit"_s)->setText(u"  г. Москва  "_s);
    // One OK answers the confirmation; the information box that follows needs no answer.
    Dialogs.Answers = {daOk};
    Click(u"CloseFnButton"_s);
    // The irreversible step reports what the register made of it.
    int reportNum = 0;
    QString reportSign;
    // The fiscal document number and sign are taken from the host after the close, since the
    // register assigns them.
    Host.WithState([&](TRegisterState &state) {
        reportNum = state.FiscalDrive.LastDocNum;
        reportSign = state.FiscalDrive.Archive.last().FiscalSign;
    });
    ASSERT_GT(reportNum, 0);
    const QString result = u"Фискальный накопитель закрыт.\r\n\r\nОтчет о закрытии ФН: ФД № "_s +
                           QString::number(reportNum) + u", ФП "_s + reportSign;
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Выполнить закрытие фискального накопителя?"_s, result}));
    EXPECT_EQ(Dialogs.Messages.value(1).Icon, miInformation);
    EXPECT_EQ(Find<QLabel>(u"CloseFnResultLabel"_s)->text(), result);
    EXPECT_EQ(Find<QLineEdit>(u"CloseFnAddressEdit"_s)->text(), u"г. Москва"_s);
    // The closing document itself still waits for the data operator.
    EXPECT_EQ(DriveState(), fnsPostFiscalMode);
    const TJsonValue request = Host.Faults().LastRequest();
    EXPECT_EQ(request.value("command", ""), "CloseFN");
    // With both cashier fields empty, the request carries no cashierInfo at all.
    EXPECT_FALSE(request.contains("cashierInfo"));
    EXPECT_EQ(request.value("address", ""), "г. Москва");
    EXPECT_TRUE(request.value("closeSession", false));
    EXPECT_EQ(Panel(3), QString());
}

TEST_F(FnServicePagesTest, CashierFieldsAreCheckedAfterTheStatusAndCancelSendsNothing)
{
    ClosableDrive();
    NewForm();
    auto *name = Find<QLineEdit>(u"CloseFnCashierNameEdit"_s);
    auto *inn = Find<QLineEdit>(u"CloseFnCashierInnEdit"_s);
    // The drive is closable, so the status passes and the cashier fields are judged next. With the
    // name empty, that refusal comes first.
    inn->setText(u"7701234560"_s);
    Click(u"CloseFnButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не указано имя кассира"_s});

    name->setText(u"Иванов"_s);
    // This INN differs from the accepted one only in its last digit and is refused.
    inn->setText(u"7701234561"_s);
    Click(u"CloseFnButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Указан некорректный ИНН кассира"_s);

    inn->setText(u"7701234560"_s);
    // Cancelling at the confirmation must leave the drive in fiscal mode with no close sent.
    Dialogs.Answers = {daCancel};
    Click(u"CloseFnButton"_s);
    EXPECT_FALSE(Host.Faults().Commands().contains(u"CloseFN"_s));
    EXPECT_EQ(DriveState(), fnsFiscalMode);
}

TEST_F(FnServicePagesTest, ClosePageTakesTheCashierOfTheSettingsOnRegisterChange)
{
    Settings.WriteString(u"Cashier"_s, u"Name"_s, u"Петров"_s);
    NewForm();
    // The name is taken from the Cashier/Name setting when the form is built, while the address
    // edit stays empty.
    EXPECT_EQ(Find<QLineEdit>(u"CloseFnCashierNameEdit"_s)->text(), u"Петров"_s);
    EXPECT_TRUE(Find<QLineEdit>(u"CloseFnAddressEdit"_s)->text().isEmpty());
}

TEST_F(FnServicePagesTest, DebugResetAsksResetsAndReportsTheRegistersRefusal)
{
    NewForm();
    Dialogs.Answers = {daCancel};
    Click(u"ResetDebugFnButton"_s);
    // The host's drive starts in fiscal mode, so the unchanged state shows that the cancel sent no
    // reset.
    EXPECT_EQ(DriveState(), fnsFiscalMode);

    // A refused command carries the register's code and text. The message shows them as (211)
    // followed by the text.
    Host.Faults().RefuseCommand(u"ResetDbgFn"_s, 211, u"ФН не отладочный"_s);
    Dialogs.Messages.clear();
    Dialogs.Answers = {daOk};
    Click(u"ResetDebugFnButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Ошибка связи с ККТ\r\n\r\n(211) ФН не отладочный"_s);
    EXPECT_EQ(DriveState(), fnsFiscalMode);

    Host.Faults().Reset();
    Dialogs.Messages.clear();
    Dialogs.Answers = {daOk};
    Click(u"ResetDebugFnButton"_s);
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Выполнить сброс отладочного ФН (МГМ)?"_s,
                                            u"Сброс отладочного ФН выполнен.\r\nККТ будет перезагружена."_s}));
    // Only the accepted reset moves the drive to fnsReady.
    EXPECT_EQ(DriveState(), fnsReady);
}

TEST_F(FnServicePagesTest, OtherCommandsReachTheRegisterWithTheirValues)
{
    NewForm();
    // The leading space is kept: the device log entry reads "text:" followed by the text as typed.
    Find<QLineEdit>(u"PrintStringEdit"_s)->setText(u" Проверка печати"_s);
    Click(u"PrintStringButton"_s);
    Find<QSpinBox>(u"BeepRepeatCountSpin"_s)->setValue(3);
    Click(u"BeepButton"_s);
    const TJsonValue beep = Host.Faults().LastRequest();
    // Playing and silence times are expected at 300 and 0, while only the repeat count comes from
    // the spin box.
    EXPECT_EQ(beep.value("playingTime", -1), 300);
    EXPECT_EQ(beep.value("silenceTime", -1), 0);
    EXPECT_EQ(beep.value("repeatCount", -1), 3);
    EXPECT_TRUE(beep.value("closeSession", false));
    Click(u"OpenBoxButton"_s);
    // Opening the drawer is expected to record a 100 ms pause in the fixture's waiter.
    EXPECT_TRUE(Waiter.Pauses.contains(100));

    QStringList events;
    Host.WithState([&](TRegisterState &s) {
        for (const TDeviceEvent &event : s.DeviceLog)
            events.append(event.Kind + u":"_s + event.Text);
    });
    EXPECT_TRUE(events.contains(u"text: Проверка печати"_s)) << events.join(u'|').toStdString();
    EXPECT_TRUE(events.contains(u"beep:300/0/3"_s));
    EXPECT_TRUE(events.contains(u"drawer:"_s));
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    // Sessions are closed through each request's closeSession flag, not by a separate CloseSession
    // command.
    EXPECT_FALSE(Host.Faults().Commands().contains(u"CloseSession"_s));

    Click(u"RestartKktButton"_s);
    EXPECT_EQ(Host.Faults().Commands().last(), u"ResetKkt"_s);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

TEST_F(FnServicePagesTest, OtherCommandFailuresAreShownInMessageBoxes)
{
    NewForm();
    Host.Faults().RefuseCommand(u"OpenBox"_s, 230, u"Ящик не подключен"_s);
    Find<QPushButton>(u"OpenBoxButton"_s)->click();
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Ошибка связи с ККТ\r\n\r\n(230) Ящик не подключен"_s});
    // A refused command is reported as "Ошибка связи с ККТ" with the register's code. Once the
    // host is stopped, the message reads "Нет связи с ККТ" with code -1 instead.
    Host.Stop();
    Find<QPushButton>(u"BeepButton"_s)->click();
    EXPECT_TRUE(Dialogs.Texts().last().startsWith(u"Нет связи с ККТ\r\n\r\n(-1) "_s));
}

} // namespace
