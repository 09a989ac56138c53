/*
 * Drives the main form's registration page through its widgets and checks both what the page shows
 * and what the register's state records afterwards. Each test starts from a new form with the
 * registration page selected and the message log cleared. It then types into fields by object
 * name, clicks buttons, and scripts dialog answers and file names in advance through Dialogs.
 * Results are read in three places: the texts of the messages shown, the page's widgets and its
 * KKtRegInfo record, and the register state read through Host.WithState. Most tests end with
 * ExpectIdleWindow, which checks that the window was left usable after the operation.
 */
#include "support/MainFormFixture.h"

#include "common/FFDReregFNReasons.h"
#include "emulator/ServiceCommandSet.h"
#include "fiscal/ui/RegPage.h"
#include "fiscal/ui/RegReasonCombo.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

namespace {

using namespace Qt::Literals::StringLiterals;

// Builds a mask with only bit n set, in 64 bits so that high reason bits stay exact; for example
// Bit(1) | Bit(5) is 2 + 32 = 34.
constexpr qint64 Bit(int n)
{
    return qint64(1) << n;
}

// The refusal expected for both registration and re-registration when the drive is post-fiscal or
// closed; the loop in PostFiscalAndClosedDrivesRefuseBoth compares every pass with it.
const QString DriveStateForbids =
    u"Текущее состояние ФН не позволяет выполнить операцию регистрации или перерегистрации"_s;

// The registration page against the stand-in register, whose drive holds
// one online registration (owner 7701234560, 3 documents unsent).
class RegPageTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        NewForm();
        // The window must be shown because isVisible() is false for every widget of a hidden
        // window, and several checks below, such as the reason combo's visibility, depend on it.
        Form->show();
        Form->SelectPage(ptReg);
        // Messages raised while the form was built and the page selected are dropped, so
        // Dialogs.Texts() holds only what the test's own clicks produce.
        Dialogs.Messages.clear();
    }

    TRegPage *Page() const { return PageOf<TRegPage>(ptReg); }
    QLineEdit *Edit(const QString &name) const { return Find<QLineEdit>(name); }
    QCheckBox *Box(const QString &name) const { return Find<QCheckBox>(name); }
    QComboBox *OperType() const { return Find<QComboBox>(u"RegOperTypeCombo"_s); }
    // The reason combo is found as a plain QComboBox and cast to its own type to reach the
    // bit-mask methods SetCheckedBits, CheckedBits, SelectAll, InvertAll and DeselectAll.
    TRegReasonCombo *Reasons() const { return dynamic_cast<TRegReasonCombo *>(Find<QComboBox>(u"RegReasonCombo"_s)); }
    void Click(const QString &button) const { Find<QPushButton>(button)->click(); }

    // The register's current registration on the page, as a re-registration.
    void ReadFromKkt()
    {
        Click(u"RegReadFromKktButton"_s);
        // A fatal assertion inside this helper returns only from the helper, but the test is still
        // marked failed; no message means the read succeeded.
        ASSERT_EQ(Dialogs.Texts(), QStringList());
        // Index 1 of the operation combo is re-registration, and a successful read switches the
        // page to it.
        ASSERT_EQ(OperType()->currentIndex(), 1);
    }

    // A complete first registration, typed in.
    void TypeRegistration()
    {
        // The spaces around the cashier name are kept on purpose, because later tests expect them
        // trimmed in the field and in the stored registration.
        Edit(u"RegCashierNameEdit"_s)->setText(u"  Петров П. П. "_s);
        // This is the same owner INN as the drive's stored registration, so the INN comparison
        // does not refuse on its own.
        Edit(u"RegOwnerInnEdit"_s)->setText(u"7701234560"_s);
        Edit(u"RegOwnerNameEdit"_s)->setText(u"ООО \"Ромашка\""_s);
        Edit(u"RegRegNumEdit"_s)->setText(u"0001234567054321"_s);
        Edit(u"RegAddressEdit"_s)->setText(u"г. Москва, ул. Ленина, д. 1"_s);
        Edit(u"RegLocationEdit"_s)->setText(u"Торговый зал"_s);
        Edit(u"RegSenderEmailEdit"_s)->setText(u"kassa@romashka.ru"_s);
        Edit(u"RegSiteFnsEdit"_s)->setText(u"www.nalog.gov.ru"_s);
        Edit(u"RegOfdNameEdit"_s)->setText(u"ООО \"ОФД Зорвик\""_s);
        Edit(u"RegOfdInnEdit"_s)->setText(u"7704211201"_s);
        Box(u"RegUsndCB"_s)->setChecked(true);
    }

    int RegistrationCount()
    {
        int count = 0;
        // The lambda captures count by reference so that the value read inside WithState reaches
        // the caller. The count is 1 for the fixture's drive and goes up by one for each
        // registration the page sends.
        Host.WithState([&](TRegisterState &state) { count = state.FiscalDrive.RegistrationCount; });
        return count;
    }

    TJsonValue CurrentRegistration()
    {
        TJsonValue registration;
        // The latest registration as JSON, read the same way; tests index it by key, such as "kkt"
        // then "regNum".
        Host.WithState([&](TRegisterState &state) { registration = state.FiscalDrive.CurrentRegistration(); });
        return registration;
    }

    // The stored "reason" field, with 0 given as the default; tests expect 0 after a first
    // registration.
    qint64 StoredReason() { return CurrentRegistration().value("reason", qint64(0)); }

    // Checks that a finished or refused operation gave the window back: panel 3 empty, the page
    // tree and Run button enabled again, and no override cursor left on the application. Any path
    // that leaves its busy state set fails here.
    void ExpectIdleWindow()
    {
        EXPECT_EQ(Panel(3), QString());
        EXPECT_TRUE(Find<QTreeWidget>(u"TreeView"_s)->isEnabled());
        EXPECT_TRUE(Find<QPushButton>(u"RegExecButton"_s)->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Compares the form's focus widget with the widget of that object name, to see which field a
    // refusal sends the user to.
    bool Focused(const QString &name) const { return Form->focusWidget() == Form->findChild<QWidget *>(name); }
};

TEST_F(RegPageTest, ControlsOfThePage)
{
    // Every text field of the page must exist under its object name; renaming a widget fails the
    // test here.
    for (const QString &name :
         {u"RegCashierNameEdit"_s, u"RegCashierInnEdit"_s, u"RegOwnerInnEdit"_s, u"RegOwnerNameEdit"_s,
          u"RegRegNumEdit"_s, u"RegAddressEdit"_s, u"RegSenderEmailEdit"_s, u"RegLocationEdit"_s, u"RegSiteFnsEdit"_s,
          u"RegAutomatNumEdit"_s, u"RegOfdNameEdit"_s, u"RegOfdInnEdit"_s, u"RegOismUrlEdit"_s, u"RegOfdUrlEdit"_s})
        EXPECT_NE(Edit(name), nullptr);
    // Both port spins must allow the full TCP port range, up to 65535.
    for (const QString &name : {u"RegOismPortSpin"_s, u"RegOfdPortSpin"_s})
        EXPECT_EQ(Find<QSpinBox>(name)->maximum(), 65535);
    EXPECT_EQ(OperType()->currentText(), u"Регистрация ККТ"_s);
    EXPECT_FALSE(Reasons()->isVisible()) << "reasons only for a re-registration";
    EXPECT_EQ(Reasons()->count(), 21) << "all reasons but the paying-agent pair";
    EXPECT_EQ(Reasons()->itemText(0), u" Замена фискального накопителя"_s);
    EXPECT_FALSE(Box(u"RegEnvdCB"_s)->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(u"RegFfdKKtVerCombo"_s)->isEnabled());
    EXPECT_EQ(Find<QComboBox>(u"RegFfdKKtVerCombo"_s)->currentText(), u"ФФД 1.2"_s);
    EXPECT_FALSE(Find<QWidget>(u"RegSecondButtonRow"_s)->isVisible());
    EXPECT_EQ(Find<QPushButton>(u"RegReadFromKktButton"_s)->toolTip(),
              u"Прочитать из ККТ параметры текущей регистрации"_s);
    EXPECT_EQ(Find<QLabel>(u"RegFactNumLabel"_s)->text(), u"ЗН ККТ:  07400012345678"_s) << "from the probe";

    // Switching to index 1 is what makes the reason list visible.
    OperType()->setCurrentIndex(1);
    EXPECT_TRUE(Reasons()->isVisible());
    Reasons()->SelectAll();
    EXPECT_EQ(Reasons()->CheckedBits().size(), 21);
    // Bits 0 and 31 are ticked, and inverting leaves 21 - 2 = 19 ticked. That count proves both
    // bits map to items in the list; if either bit were unknown, 20 would remain.
    Reasons()->SetCheckedBits({0, 31});
    Reasons()->InvertAll();
    EXPECT_EQ(Reasons()->CheckedBits().size(), 19);
    Reasons()->DeselectAll();
    EXPECT_TRUE(Reasons()->CheckedBits().isEmpty());

    // A click ticks a reason and leaves the list open for the next one.
    Reasons()->showPopup();
    QAbstractItemView *list = Reasons()->view();
    // Clicks the centre of row 1 in the open popup, as a user would, instead of calling
    // SetCheckedBits; row 1 gives bit 1 here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(Reasons()->CheckedBits(), QList<int>{1});
    EXPECT_TRUE(list->isVisible());
    Reasons()->hidePopup();
    // The combo carries three context actions. The first reads "Select all", with & marking its
    // keyboard accelerator.
    EXPECT_EQ(Reasons()->actions().size(), 3);
    EXPECT_EQ(Reasons()->actions()[0]->text(), u"&Select all"_s);
}

TEST_F(RegPageTest, AutomatNumberOnlyInAutomaticMode)
{
    QLineEdit *number = Edit(u"RegAutomatNumEdit"_s);
    EXPECT_TRUE(number->isReadOnly());
    // Ticking automatic mode makes the number editable. Unticking it makes the number read-only
    // again and also empties the typed number.
    Box(u"RegAutomatModeCB"_s)->click();
    EXPECT_FALSE(number->isReadOnly());
    number->setText(u"A-17"_s);
    Box(u"RegAutomatModeCB"_s)->click();
    EXPECT_TRUE(number->isReadOnly());
    EXPECT_EQ(number->text(), QString());
}

TEST_F(RegPageTest, ClockTicksOnlyWhilePageShown)
{
    Dialogs.Messages.clear();
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 41, 7));
    // The form's clock source is replaced by a fixed time, and the timer slot is called directly
    // instead of waiting for a real tick.
    Form->Services().Now = [now] { return now; };
    auto *timer = Page()->findChild<QTimer *>(u"RegDateTimeTimer"_s);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    Page()->RegDateTimeTimerTimer();
    // The edit shows day.month.year and hours:minutes:seconds, zero-padded.
    EXPECT_EQ(Edit(u"RegDateTimeEdit"_s)->text(), u"14.12.2026 09:41:07"_s);
    // Selecting another page stops the timer.
    Form->SelectPage(ptInfo);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(RegPageTest, ReadFromKktFillsThePageForReregistration)
{
    ReadFromKkt();
    EXPECT_EQ(Edit(u"RegOwnerInnEdit"_s)->text(), u"7701234560"_s);
    EXPECT_EQ(Edit(u"RegOwnerNameEdit"_s)->text(), u"ООО \"Ромашка\""_s);
    EXPECT_EQ(Edit(u"RegOfdUrlEdit"_s)->text(), u"ofd.zorv-test.ru"_s);
    // Network values such as the OFD address and the OISM port are filled from the stored
    // registration, like the owner fields above.
    EXPECT_EQ(Find<QSpinBox>(u"RegOismPortSpin"_s)->value(), 21301);
    EXPECT_TRUE(Box(u"RegOsnCB"_s)->isChecked());
    EXPECT_TRUE(Box(u"RegUsndCB"_s)->isChecked());
    EXPECT_TRUE(Box(u"RegForMarkedGoodsCB"_s)->isChecked());
    EXPECT_FALSE(Box(u"RegOfflineModeCB"_s)->isChecked());
    EXPECT_TRUE(Reasons()->isVisible());
    // The page's record keeps the factory number of the register that was read.
    EXPECT_EQ(Page()->KKtRegInfo().KktNum, u"07400012345678"_s);
    ExpectIdleWindow();
}

TEST_F(RegPageTest, ReadFromUnregisteredDriveLeavesThePage)
{
    // ResetDebugFn leaves the drive with no registration, so the read finds nothing to show and
    // reports that instead.
    Host.WithState([](TRegisterState &state) { TServiceCommandSet::ResetDebugFn(state); });
    Edit(u"RegOwnerNameEdit"_s)->setText(u"typed"_s);
    // The record is kept so the test can prove that a failed read changes neither the typed fields
    // nor the record, and leaves the operation type at 0.
    const TKKTRegistrationInfo before = Page()->KKtRegInfo();
    Click(u"RegReadFromKktButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Данный ФН еще не зарегистрирован"_s});
    EXPECT_EQ(Edit(u"RegOwnerNameEdit"_s)->text(), u"typed"_s);
    EXPECT_EQ(Page()->KKtRegInfo(), before);
    EXPECT_EQ(OperType()->currentIndex(), 0);
    ExpectIdleWindow();
}

TEST_F(RegPageTest, ReregistrationWithoutReasonIsRefusedFirst)
{
    // Re-registration with no reason ticked is refused before anything else is checked.
    OperType()->setCurrentIndex(1);
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не указана причина перерегистрации"_s});
    EXPECT_TRUE(Focused(u"RegReasonCombo"_s));
    // The count stays at the fixture's single registration, so nothing was sent.
    EXPECT_EQ(RegistrationCount(), 1);
    ExpectIdleWindow();
}

TEST_F(RegPageTest, RunTrimsTheFieldsAndValidates)
{
    TypeRegistration();
    // A padded OFD INN that validation rejects: after the refusal the field holds the trimmed
    // text, fully selected.
    Edit(u"RegOfdInnEdit"_s)->setText(u" 000000000000 "_s);
    Click(u"RegExecButton"_s);
    // Trimming runs on every field before validation, as the cashier name shows, even though the
    // refusal concerns another field.
    EXPECT_EQ(Edit(u"RegCashierNameEdit"_s)->text(), u"Петров П. П."_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Указан некорректный ИНН ОФД"_s});
    EXPECT_TRUE(Focused(u"RegOfdInnEdit"_s));
    EXPECT_EQ(Edit(u"RegOfdInnEdit"_s)->selectedText(), u"000000000000"_s);
}

TEST_F(RegPageTest, RegistrationOfARegisteredDriveTurnsIntoReregistration)
{
    // A typed first registration on a drive that already holds one is not sent. The page reports
    // it, switches itself to re-registration and asks for a reason.
    TypeRegistration();
    Click(u"RegExecButton"_s);
    ASSERT_EQ(Dialogs.Texts().size(), 1);
    // Only the start of the message is compared, and its \r\n line break is part of the expected
    // text.
    EXPECT_TRUE(Dialogs.Texts()[0].startsWith(u"Поскольку ФН уже содержит информацию о регистрации,\r\n"_s));
    EXPECT_EQ(OperType()->currentIndex(), 1);
    EXPECT_TRUE(Reasons()->isVisible());
    EXPECT_TRUE(Focused(u"RegReasonCombo"_s));
    EXPECT_EQ(RegistrationCount(), 1);
    ExpectIdleWindow();
}

TEST_F(RegPageTest, RefusalsAgainstTheStoredRegistration)
{
    ReadFromKkt();
    // One ticked reason gets past the missing-reason check, so the checks against the stored
    // registration are reached.
    Reasons()->SetCheckedBits({2});

    // An owner INN different from the stored one is refused, and the message quotes the stored INN
    // after two line breaks.
    Edit(u"RegOwnerInnEdit"_s)->setText(u"500100732259"_s);
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Невозможно выполнить операцию с указанным \"ИНН пользователя\", поскольку "
                                      u"текущая регистрация ФН выполнена с другим ИНН:\r\n\r\n7701234560"_s);
    EXPECT_TRUE(Focused(u"RegOwnerInnEdit"_s));
    Edit(u"RegOwnerInnEdit"_s)->setText(u"7701234560"_s);

    // Each check is tried alone: the INN was put back before the open-shift case, and the shift is
    // closed again before the offline case.
    Host.WithState([](TRegisterState &state) { state.Shift.IsOpen = true; });
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"На ККТ открыта кассовая смена. Необходимо закрыть смену."_s);
    Host.WithState([](TRegisterState &state) { state.Shift.IsOpen = false; });

    // Offline mode is refused while the fixture's drive still holds unsent documents.
    Box(u"RegOfflineModeCB"_s)->setChecked(true);
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"На ККТ присутствуют неотправленные документы"_s);
    EXPECT_EQ(RegistrationCount(), 1);
    ExpectIdleWindow();
}

TEST_F(RegPageTest, FileOfAnotherRegisterIsRefused)
{
    ReadFromKkt();
    Reasons()->SetCheckedBits({2});
    // The page is saved to a file, its KktNum line is rewritten to another factory number, and the
    // file is loaded back. The load itself accepts the file and shows the new number.
    const QString name = Dir.filePath(u"other.cfg"_s);
    Dialogs.FileNames = {name};
    Click(u"RegSaveToFileButton"_s);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray text = file.readAll().replace("KktNum=07400012345678", "KktNum=07400099999999");
    file.resize(0);
    file.write(text);
    file.close();
    Dialogs.FileNames = {name};
    Click(u"RegLoadFromFileButton"_s);
    EXPECT_EQ(Find<QLabel>(u"RegFactNumLabel"_s)->text(), u"ЗН ККТ:  07400099999999"_s);

    // Running compares that number with the drive's registration and refuses, quoting the stored
    // number; panel 2 goes back to the register's own number.
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Невозможно выполнить операцию с указанным заводским номером ККТ, поскольку "
                                      u"текущая регистрация ФН выполнена с другим заводским номером:\r\n\r\n"
                                      u"07400012345678"_s);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);
    EXPECT_EQ(RegistrationCount(), 1);
}

TEST_F(RegPageTest, GoingOfflineWithEverythingSentAddsTheOperatorReason)
{
    // Emptying UnsignedDocs leaves nothing unsent, so offline mode is allowed here, unlike in
    // RefusalsAgainstTheStoredRegistration.
    Host.WithState([](TRegisterState &state) { state.FiscalDrive.UnsignedDocs = {}; });
    ReadFromKkt();
    Reasons()->SetCheckedBits({5});
    Box(u"RegOfflineModeCB"_s)->setChecked(true);
    // daOk answers the confirmation question, whose text and caption are checked below.
    Dialogs.Answers = {daOk};
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Выполнить перерегистрацию ККТ ?"_s});
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Подтверждение"_s);
    EXPECT_EQ(RegistrationCount(), 2);
    // Only bit 5 was ticked, yet the stored code is Bit(1) | Bit(5) = 2 + 32 = 34, because the
    // page adds bit 1 when going offline; the page's record holds the same 34.
    EXPECT_EQ(StoredReason(), Bit(1) | Bit(5));
    EXPECT_TRUE(CurrentRegistration()["kkt"]["mode"]["offline"].get<bool>());
    EXPECT_EQ(Page()->KKtRegInfo().ReasonCode, Bit(1) | Bit(5));
    ExpectIdleWindow();
}

TEST_F(RegPageTest, UnsentNotificationsAlsoKeepTheRegisterOnline)
{
    // Every document is sent, but one marking notification is queued, and that alone still keeps
    // offline mode refused.
    Host.WithState([](TRegisterState &state) {
        state.FiscalDrive.UnsignedDocs = {};
        TMarkingNotification sold;
        sold.Num = 1;
        sold.DateTime = state.NowDateTime();
        sold.Code = QByteArrayLiteral("0104600439931256215Abc");
        state.FiscalDrive.Notifications.append(sold);
    });
    ReadFromKkt();
    Reasons()->SetCheckedBits({5});
    Box(u"RegOfflineModeCB"_s)->setChecked(true);
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"На ККТ присутствуют неотправленные документы"_s});
}

TEST_F(RegPageTest, FfdVersionChangeSendsModelAndOperatorReasons)
{
    ReadFromKkt();
    // Ticking bit 21 alone stores Bit(1) | Bit(6) | Bit(21) = 2 + 64 + 2097152 = 2097218, so the
    // page adds two bits for this reason.
    Reasons()->SetCheckedBits({21});
    Dialogs.Answers = {daOk};
    Click(u"RegExecButton"_s);
    EXPECT_EQ(RegistrationCount(), 2);
    EXPECT_EQ(StoredReason(), Bit(1) | Bit(6) | Bit(21));
}

TEST_F(RegPageTest, CancelledConfirmationSendsNothing)
{
    ReadFromKkt();
    Reasons()->SetCheckedBits({2});
    // The confirmation is the last step before sending; answering Cancel leaves the count at 1.
    Dialogs.Answers = {daCancel};
    Click(u"RegExecButton"_s);
    EXPECT_EQ(RegistrationCount(), 1);
    ExpectIdleWindow();
}

TEST_F(RegPageTest, FirstRegistrationThenReregistrationAreRecorded)
{
    Host.WithState([](TRegisterState &state) { TServiceCommandSet::ResetDebugFn(state); });
    // Reasons are ticked in re-registration mode and left ticked when switching back, so the first
    // registration must be seen to drop them.
    OperType()->setCurrentIndex(1);
    Reasons()->SetCheckedBits({0, 2});
    OperType()->setCurrentIndex(0);
    TypeRegistration();
    Dialogs.Answers = {daOk};
    Click(u"RegExecButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Выполнить регистрацию ККТ ?"_s});
    ASSERT_EQ(RegistrationCount(), 1);
    EXPECT_EQ(StoredReason(), 0) << "a first registration has no reasons";
    EXPECT_EQ(Page()->KKtRegInfo().ReasonCode, 0);
    // The stored JSON keeps the typed registration number and the trimmed cashier name.
    EXPECT_EQ(CurrentRegistration()["kkt"]["regNum"], "0001234567054321");
    EXPECT_EQ(CurrentRegistration()["cashierInfo"]["cashierName"], "Петров П. П.");

    // Messages are cleared so that ReadFromKkt's no-message assertion judges only the read.
    Dialogs.Messages.clear();
    ReadFromKkt();
    EXPECT_EQ(Edit(u"RegRegNumEdit"_s)->text(), u"0001234567054321"_s);
    Edit(u"RegAddressEdit"_s)->setText(u"г. Москва, ул. Ленина, д. 3"_s);
    // Bit 3 alone is stored exactly as Bit(3) = 8; no bit is added here, unlike the cases with
    // bits 5 and 21.
    Reasons()->SetCheckedBits({3});
    Dialogs.Answers = {daOk};
    Click(u"RegExecButton"_s);
    EXPECT_EQ(RegistrationCount(), 2);
    EXPECT_EQ(StoredReason(), Bit(3));
    EXPECT_EQ(CurrentRegistration()["kkt"]["address"], "г. Москва, ул. Ленина, д. 3");
}

TEST_F(RegPageTest, PostFiscalAndClosedDrivesRefuseBoth)
{
    TypeRegistration();
    // Four passes cover each drive state with each operation type. The state is set and the
    // messages cleared in every pass, so each pass is judged alone.
    for (TFnState state : {fnsPostFiscalMode, fnsClosed})
        for (int type : {0, 1}) {
            Host.WithState([state](TRegisterState &s) { s.FiscalDrive.State = state; });
            Dialogs.Messages.clear();
            OperType()->setCurrentIndex(type);
            Reasons()->SetCheckedBits({2});
            Click(u"RegExecButton"_s);
            // The state and type are streamed into the failure text to name a failing pass.
            EXPECT_EQ(Dialogs.Texts(), QStringList{DriveStateForbids}) << state << type;
        }
    ExpectIdleWindow();
}

TEST_F(RegPageTest, NoConnectionIsReportedBeforeValidation)
{
    // The register list is rewritten to one entry whose port refuses connections, and that entry
    // is selected. Although nothing was typed, the lost connection is reported before any field is
    // validated.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Нет связи"_s, RefusedPort())}));
    Form->SelectKkt(1);
    Dialogs.Messages.clear();
    Click(u"RegExecButton"_s);
    ASSERT_EQ(Dialogs.Texts().size(), 1);
    // Only the no-connection text and the opening parenthesis are compared; the rest of the
    // message is left unchecked.
    EXPECT_TRUE(Dialogs.Texts()[0].startsWith(u"Нет связи с ККТ\r\n\r\n("_s)) << Dialogs.Texts()[0].toStdString();
    ExpectIdleWindow();
}

TEST_F(RegPageTest, FileRoundTripRestoresPageAndOperationType)
{
    ReadFromKkt();
    Reasons()->SetCheckedBits({3, 21});
    Edit(u"RegLocationEdit"_s)->setText(u"Склад"_s);
    // The file name follows the RegInfo_ plus factory number pattern that the save dialog proposes
    // below.
    const QString name = Dir.filePath(u"RegInfo_07400012345678.cfg"_s);
    Dialogs.FileNames = {name};
    Click(u"RegSaveToFileButton"_s);
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1);
    const TFileDialogSpec save = Dialogs.FileDialogs[0];
    EXPECT_EQ(save.Title, u"Сохранить как ..."_s);
    EXPECT_EQ(save.FileName, u"RegInfo_07400012345678"_s);
    EXPECT_EQ(save.DefaultSuffix, u"cfg"_s);
    EXPECT_EQ(save.Directory, Paths.ProgramDir);
    // The record is kept in TRegPageMapping form, which is the form compared after loading.
    const TRegPageData saved = TRegPageMapping::FromRecord(Page()->KKtRegInfo());

    // ResetPages returns the page to a first registration with empty fields, so the load must
    // restore everything, including the operation type.
    Form->ResetPages();
    EXPECT_EQ(OperType()->currentIndex(), 0);
    EXPECT_EQ(Edit(u"RegLocationEdit"_s)->text(), QString());
    Dialogs.FileNames = {name};
    Click(u"RegLoadFromFileButton"_s);
    EXPECT_EQ(Dialogs.FileDialogs[1].Title, u"Выбор файла"_s);
    EXPECT_EQ(OperType()->currentIndex(), 1);
    EXPECT_TRUE(Reasons()->isVisible());
    // Both ticked bits come back in ascending order.
    EXPECT_EQ(Reasons()->CheckedBits(), (QList<int>{3, 21}));
    EXPECT_EQ(Edit(u"RegLocationEdit"_s)->text(), u"Склад"_s);
    EXPECT_EQ(TRegPageMapping::FromRecord(Page()->KKtRegInfo()), saved);
    EXPECT_EQ(Dialogs.Texts(), QStringList());
}

TEST_F(RegPageTest, BrokenFileChangesNothing)
{
    ReadFromKkt();
    const TKKTRegistrationInfo before = Page()->KKtRegInfo();
    const QString name = Dir.filePath(u"broken.cfg"_s);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A file with a non-numeric ReasonCode and RegOperType 0 is refused as a whole, so neither its
    // owner name nor its operation type is applied.
    file.write("[RegistrationInfo]\nOwnerName=Другой\nReasonCode=abc\nRegOperType=0\n");
    file.close();
    Dialogs.FileNames = {name};
    Click(u"RegLoadFromFileButton"_s);
    ASSERT_EQ(Dialogs.Texts().size(), 1);
    // The message names the key that could not be read.
    EXPECT_TRUE(Dialogs.Texts()[0].contains(u"ReasonCode"_s));
    EXPECT_EQ(Page()->KKtRegInfo(), before);
    EXPECT_EQ(Edit(u"RegOwnerNameEdit"_s)->text(), u"ООО \"Ромашка\""_s);
    EXPECT_EQ(OperType()->currentIndex(), 1);
}

TEST_F(RegPageTest, SaveReadsTheFactoryNumberWhenUnknown)
{
    // With the shown factory number forgotten, saving reads the number from the register to
    // propose the file name, and shows it in panel 2 again.
    Form->ShowKktNum(QString());
    Dialogs.FileNames = {QString()};
    Click(u"RegSaveToFileButton"_s);
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1);
    EXPECT_EQ(Dialogs.FileDialogs[0].FileName, u"RegInfo_07400012345678"_s);
    EXPECT_EQ(Panel(2), u"  ЗН ККТ:  07400012345678"_s);

    // With an unreachable register the number cannot be read, so the proposed name is plain
    // RegInfo and no message is shown.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Register(u"Нет связи"_s, RefusedPort())}));
    Form->SelectKkt(1);
    Form->ShowKktNum(QString());
    Dialogs.Messages.clear();
    Dialogs.FileNames = {QString()};
    Click(u"RegSaveToFileButton"_s);
    EXPECT_EQ(Dialogs.FileDialogs[1].FileName, u"RegInfo"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList()) << "failures are silent";
}

} // namespace
