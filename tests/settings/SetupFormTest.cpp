/*
 * Drives the setup dialog through its widgets, found by object name, and checks what it reads from
 * and writes to the settings file. SetUp stores a list of three registers before each test. Show
 * builds the form once and shows it again on later calls, so a second call tests that the form
 * reloads when shown. WhenEdited registers an answer for the nested connection dialog before the
 * click that opens it, and Dialogs.Answers answers confirmations in the order they are asked, so
 * every click runs to its end without user input. After OK or Cancel, stored state is checked by
 * reading Settings back.
 */
#include "DialogTestSupport.h"
#include "settings/HealthLimitKeys.h"
#include "settings/KktListModel.h"
#include "settings/dialogs/KktEditForm.h"
#include "settings/dialogs/SetupForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>

namespace {

using namespace Qt::Literals::StringLiterals;

// Builds a distinct register entry from n so lists can be compared field by field; for n = 2 the
// port is 49154 and every text field ends in 2.
TKktEntry Entry(int n)
{
    return {u"Касса %1"_s.arg(n), u"10.0.0.%1"_s.arg(n), 49152 + n, u"c%1"_s.arg(n), u"l%1"_s.arg(n),
            u"p%1"_s.arg(n)};
}

class SetupFormTest : public DialogTest
{
protected:
    // Three stored registers mean Add proposes number 4 and Delete asks rather than refuses;
    // ASSERT stops the test if the write fails.
    void SetUp() override { ASSERT_TRUE(TKktList::WriteAll(Settings, {Entry(1), Entry(2), Entry(3)})); }

    // The form as the main window shows it: reloaded at every showing.
    TSetupForm &Show()
    {
        // Built only on the first call and reused afterwards, so a second Show checks that showing
        // reloads stored values instead of keeping earlier edits.
        if (!Form)
            Form = std::make_unique<TSetupForm>(Settings, Dir.filePath(u"TraceLog"_s), Services);
        Form->show();
        return *Form;
    }

    // Edit and Delete act on the selected grid row.
    void SelectRow(int row) { Child<QTableView>(*Form, u"KktListDBGrid"_s)->selectRow(row); }

    // The connection dialog answered: the change applied, then OK (or Cancel).
    void WhenEdited(std::function<void(TKktEditForm &)> change, const QString &button = u"OkButton"_s)
    {
        // The change and the button are captured by value because the handler runs later, when the
        // dialog opens during the next click.
        WhenShown<TKktEditForm>([change, button](TKktEditForm &form) {
            change(form);
            Click(form, button);
        });
    }

    // Null until the first Show; owned by the fixture so one form lives across several showings
    // within a test.
    std::unique_ptr<TSetupForm> Form;
};

TEST_F(SetupFormTest, OpeningLoadsTheSettings)
{
    // Every value differs from its default, so a field the form fails to load would show up as a
    // mismatch.
    Settings.Write(SettingKeys::ConnectionTimeout, 42);
    Settings.Write(SettingKeys::ConnectionLog, true);
    Settings.Write(SettingKeys::CashierName, u"Иванова"_s);
    Settings.Write(SettingKeys::CashierInn, u"500100732259"_s);
    Settings.Write(SettingKeys::ScannerEnabled, true);
    Settings.Write(SettingKeys::ScannerPort, 12);
    Settings.Write(SettingKeys::ScannerDevice, u"/dev/ttyACM7"_s);
    TSetupForm &form = Show();

    EXPECT_EQ(form.windowTitle(), u"Настройка"_s);
    EXPECT_EQ(form.KktList().Entries(), (QList<TKktEntry>{Entry(1), Entry(2), Entry(3)}));
    // After opening, the first register is current.
    EXPECT_EQ(Child<QTableView>(form, u"KktListDBGrid"_s)->currentIndex().row(), 0);
    EXPECT_EQ(Child<QSpinBox>(form, u"TimeoutSpin"_s)->value(), 42);
    EXPECT_TRUE(Child<QCheckBox>(form, u"LogEnabledCB"_s)->isChecked());
    EXPECT_EQ(Child<QLineEdit>(form, u"CashierNameEdit"_s)->text(), u"Иванова"_s);
    EXPECT_EQ(Child<QLineEdit>(form, u"CashierInnEdit"_s)->text(), u"500100732259"_s);
    EXPECT_TRUE(Child<QCheckBox>(form, u"ScannerEnabledCB"_s)->isChecked());
    EXPECT_EQ(Child<QSpinBox>(form, u"ScannerComSpin"_s)->value(), 12);
    EXPECT_EQ(Child<QComboBox>(form, u"ScannerDeviceCombo"_s)->currentText(), u"/dev/ttyACM7"_s);
}

TEST_F(SetupFormTest, ListEditsReachTheFileOnlyByOkAndAreRenumbered)
{
    TSetupForm &form = Show();

    TKktEntry proposed;
    // The entry is captured before the IP is changed, so it holds what the form proposes: the next
    // number after three registers, a fixed address, the base port and a fixed login.
    WhenEdited([&](TKktEditForm &edit) {
        proposed = edit.Entry();
        Child<QLineEdit>(edit, u"IPEdit"_s)->setText(u"10.0.0.44"_s);
    });
    Click(form, u"AddButton"_s);
    EXPECT_EQ(proposed.Name, u"Касса 4"_s);
    EXPECT_EQ(proposed.IP, u"192.168.0.1"_s);
    EXPECT_EQ(proposed.Port, 49152);
    EXPECT_EQ(proposed.Login, u"admin"_s);

    // Row 0 is renamed and accepted with OK.
    SelectRow(0);
    WhenEdited([](TKktEditForm &edit) { Child<QLineEdit>(edit, u"NameEdit"_s)->setText(u"У окна"_s); });
    Click(form, u"EditButton"_s);

    // Row 1 is renamed but cancelled, so that name must not appear in the stored list.
    SelectRow(1);
    WhenEdited([](TKktEditForm &edit) { Child<QLineEdit>(edit, u"NameEdit"_s)->setText(u"Не то"_s); },
               u"CancelButton"_s);
    Click(form, u"EditButton"_s);
    // The first Delete is answered Cancel and keeps row 1; the second is answered OK and removes
    // it.
    Dialogs.Answers = {daCancel, daOk};
    Click(form, u"DeleteButton"_s); // kept
    Click(form, u"DeleteButton"_s);
    EXPECT_EQ(MessageTexts(), (QStringList{u"Удалить выбранную ККТ?"_s, u"Удалить выбранную ККТ?"_s}));
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Подтверждение"_s);
    // Until OK, additions, edits and removals exist only in the form's model.
    EXPECT_EQ(TKktList::ReadAll(Settings).size(), 3) << "nothing is stored before OK";

    Click(form, u"OkButton"_s);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TKktEntry first = Entry(1);
    first.Name = u"У окна"_s;
    TKktEntry added = proposed;
    added.IP = u"10.0.0.44"_s;
    // Expected order: the renamed first register, the third (row 1 was removed), then the added
    // one at the end.
    EXPECT_EQ(TKktList::ReadAll(Settings), (QList<TKktEntry>{first, Entry(3), added}));
}

TEST_F(SetupFormTest, TabLeavesTheRegisterListForItsButtons)
{
    TSetupForm &form = Show();
    auto *grid = Child<QTableView>(form, u"KktListDBGrid"_s);
    grid->setFocus();
    // Tab must move focus out of the grid to the first button instead of to the next cell, and
    // must leave the current row unchanged.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(form.focusWidget(), Child<QWidget>(form, u"AddButton"_s));
    EXPECT_EQ(grid->currentIndex().row(), 0);
}

TEST_F(SetupFormTest, TheLastRegisterCannotBeDeleted)
{
    // Replaces the three registers from SetUp with one, making it the last.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {Entry(1)}));
    TSetupForm &form = Show();
    // No answer is queued because the deletion is refused with a message instead of a question.
    Click(form, u"DeleteButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"В списке должна быть указана хотя бы одна ККТ"_s);
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Информация"_s);
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
    EXPECT_EQ(form.KktList().Count(), 1);
}

TEST_F(SetupFormTest, CancelStoresNothingAndTheNextShowingStartsAfresh)
{
    TSetupForm &form = Show();
    Dialogs.Answers = {daOk};
    Click(form, u"DeleteButton"_s);
    Child<QSpinBox>(form, u"TimeoutSpin"_s)->setValue(99);
    // Cancel follows a deletion and a timeout change.
    Click(form, u"CancelButton"_s);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // With nothing stored, the timeout reads as 5.
    EXPECT_EQ(Settings.Read(SettingKeys::ConnectionTimeout), 5);

    // Showing the same form again reloads from storage: three registers and a timeout of 5, not
    // the edited 99.
    Show();
    EXPECT_EQ(form.KktList().Count(), 3);
    EXPECT_EQ(Child<QSpinBox>(form, u"TimeoutSpin"_s)->value(), 5);
}

TEST_F(SetupFormTest, OkStoresTheOtherPagesWithTheCashierTrimmed)
{
    TSetupForm &form = Show();
    Child<QSpinBox>(form, u"TimeoutSpin"_s)->setValue(30);
    Child<QCheckBox>(form, u"LogEnabledCB"_s)->setChecked(true);
    // Spaces around both cashier fields are trimmed when stored; the INN is not otherwise checked.
    Child<QLineEdit>(form, u"CashierNameEdit"_s)->setText(u"  Петров П.П.  "_s);
    Child<QLineEdit>(form, u"CashierInnEdit"_s)->setText(u" 123 "_s);
    Child<QCheckBox>(form, u"ScannerEnabledCB"_s)->setChecked(true);
    Child<QSpinBox>(form, u"ScannerComSpin"_s)->setValue(4);
    // Typed into the combo's editor, so text missing from its list is also kept and trimmed.
    Child<QComboBox>(form, u"ScannerDeviceCombo"_s)->setEditText(u" /dev/ttyUSB3 "_s);
    Click(form, u"OkButton"_s);

    EXPECT_EQ(Settings.Read(SettingKeys::ConnectionTimeout), 30);
    EXPECT_TRUE(Settings.Read(SettingKeys::ConnectionLog));
    EXPECT_EQ(Settings.Read(SettingKeys::CashierName), u"Петров П.П."_s);
    EXPECT_EQ(Settings.Read(SettingKeys::CashierInn), u"123"_s) << "not validated here";
    EXPECT_TRUE(Settings.Read(SettingKeys::ScannerEnabled));
    EXPECT_EQ(Settings.Read(SettingKeys::ScannerPort), 4);
    EXPECT_EQ(Settings.Read(SettingKeys::ScannerDevice), u"/dev/ttyUSB3"_s);
    // A successful store shows no message.
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
}

// The thresholds of the register check: the defaults shown, a change stored
// under its own key only.
TEST_F(SetupFormTest, TheCheckThresholdsShowTheirDefaultsAndStoreChanges)
{
    TSetupForm &form = Show();
    // Each spin box is named after its key plus Spin and starts at that key's default when nothing
    // is stored.
    for (const THealthLimitKey &limit : HealthLimitKeys())
        EXPECT_EQ(Child<QSpinBox>(form, limit.Key->Key + u"Spin"_s)->value(), limit.Key->Default)
            << limit.Key->Key.toStdString();
    // Two defaults are fixed as numbers, so a changed default is caught even though the loop above
    // reads the defaults from the keys.
    EXPECT_EQ(Child<QSpinBox>(form, u"FnExpiryWarnDaysSpin"_s)->value(), 30);
    EXPECT_EQ(Child<QSpinBox>(form, u"ClockErrorSecsSpin"_s)->value(), 300);
    Child<QSpinBox>(form, u"UnsentErrorDaysSpin"_s)->setValue(20);
    Click(form, u"OkButton"_s);

    // Only the changed threshold is stored with its new value; the warning key next to it keeps 3.
    EXPECT_EQ(Settings.Read(SettingKeys::HealthUnsentErrorDays), 20);
    EXPECT_EQ(Settings.Read(SettingKeys::HealthUnsentWarnDays), 3);
}

TEST_F(SetupFormTest, AFailedStoreIsReportedAndTheDialogStillClosesWithOk)
{
    TSetupForm &form = Show();
    // A read-only settings file makes the store fail.
    QFile::setPermissions(Settings.FileName(), QFile::ReadOwner);
    Click(form, u"OkButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Не удается сохранить настройки программы\r\n\r\n"_s));
    // The prefix is 44 characters, so a size above 46 means some reason text follows the blank
    // line.
    EXPECT_GT(Dialogs.Messages[0].Text.size(), 46);
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
    // The dialog still closes as accepted after the failed store.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(SetupFormTest, TheLogFolderIsCreatedAndOpenedThroughTheDialogService)
{
    // The service names the folder in a message when no file browser opens it.
    TSetupForm &form = Show();
    // The folder does not exist before the click; the click creates it and passes the same path to
    // the dialog service.
    Click(form, u"OpenLogDirButton"_s);
    EXPECT_EQ(Dialogs.OpenedFolders, QStringList{Dir.filePath(u"TraceLog"_s)});
    EXPECT_TRUE(QDir(Dir.filePath(u"TraceLog"_s)).exists());
}

} // namespace
