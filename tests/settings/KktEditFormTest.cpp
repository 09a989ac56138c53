/*
 * Tests the register edit dialog against loopback emulated registers, with its message boxes
 * captured by the scripted dialogs of DialogTest instead of shown. Each test fills the form
 * through SetEntry, clicks a named button, and checks the captured texts and icons, which field
 * got focus, the trimmed field contents and the commands the register logged. The search tests
 * open the find dialog modally. WhenShown must be armed before the click, because the click does
 * not return until that dialog has closed.
 */
#include "DialogTestSupport.h"
#include "settings/dialogs/KktEditForm.h"
#include "settings/dialogs/KktFindForm.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

namespace {

using namespace Qt::Literals::StringLiterals;

class KktEditFormTest : public DialogTest
{
protected:
    void SetUp() override
    {
        Registers.Add(5);
        Form.show();
    }

    // An entry for 127.0.0.host on the port every loopback register shares, with the connection
    // password and login those registers accept.
    TKktEntry Register(int host) const
    {
        return {u"Касса"_s, u"127.0.0.%1"_s.arg(host), Registers.Port(), u"Talvoni"_s, u"admin"_s, u"30"_s};
    }

    QLineEdit *Edit(const QString &name) const { return Child<QLineEdit>(Form, name); }
    QSpinBox *PortSpin() const { return Child<QSpinBox>(Form, u"PortSpin"_s); }
    // Where the focus goes once the dialog is active.
    bool Focused(const QString &name) const
    {
        const QWidget *field = Form.findChild<QWidget *>(name);
        // A field that forwards its focus to a proxy also counts as focused.
        return field && (Form.focusWidget() == field || Form.focusWidget() == field->focusProxy());
    }

    TLoopbackRegisters Registers;
    TKktEditForm Form{Services};
};

TEST_F(KktEditFormTest, OkChecksTheFieldsInOrderAndFocusesTheFirstMissing)
{
    // A name of blanks and every other field empty or zero, so each check in turn has something to
    // fail on.
    Form.SetEntry({u"   "_s, u""_s, 0, u""_s, u""_s, u""_s});
    struct TStep
    {
        QString Message;
        QString Field;
        std::function<void()> Fix;
    };
    // The order matters: each Fix fills only the field its message named, so the next OK click
    // stops at the next field; the padded values are there to show trimming in the final entry.
    const TStep steps[] = {
        {u"Не указано наименование ККТ"_s, u"NameEdit"_s, [&] { Edit(u"NameEdit"_s)->setText(u" Касса "_s); }},
        {u"Не указан IP адрес"_s, u"IPEdit"_s, [&] { Edit(u"IPEdit"_s)->setText(u"kassa"_s); }},
        {u"Не указан порт"_s, u"PortSpin"_s, [&] { PortSpin()->setValue(1); }},
        {u"Не указан пароль на связь"_s, u"ConnPassEdit"_s, [&] { Edit(u"ConnPassEdit"_s)->setText(u"x"_s); }},
        {u"Не указан логин пользователя"_s, u"LoginEdit"_s, [&] { Edit(u"LoginEdit"_s)->setText(u"admin"_s); }},
        {u"Не указан пароль пользователя"_s, u"PassEdit"_s, [&] { Edit(u"PassEdit"_s)->setText(u" 30 "_s); }},
    };
    for (const TStep &step : steps) {
        Dialogs.Messages.clear();
        Click(Form, u"OkButton"_s);
        ASSERT_EQ(MessageTexts(), QStringList{step.Message});
        EXPECT_EQ(Dialogs.Messages[0].Caption, u"Информация"_s);
        EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
        EXPECT_TRUE(Form.isVisible());
        EXPECT_TRUE(Focused(step.Field)) << step.Message.toStdString();
        if (step.Field == u"NameEdit"_s) {
            // The name check trims the field in place, so the three blanks are gone from the edit.
            EXPECT_EQ(Edit(u"NameEdit"_s)->text(), QString()) << "the blanks are removed";
        }
        step.Fix();
    }
    Dialogs.Messages.clear();
    Click(Form, u"OkButton"_s);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    // After every check passes, Entry holds the trimmed "Касса" and "30" and port 1.
    EXPECT_EQ(Form.Entry(), (TKktEntry{u"Касса"_s, u"kassa"_s, 1, u"x"_s, u"admin"_s, u"30"_s}));
}

TEST_F(KktEditFormTest, ConnectionTestBeepsAndNamesTheRegister)
{
    TEmulatorHost &host = Registers.Add(6);
    TKktEntry entry = Register(6);
    // The connection test does not check the name, and it trims the login in its edit while
    // leaving the name exactly as typed.
    entry.Name = u"   "_s; // the name is not needed for the test
    entry.Login = u" admin "_s;
    Form.SetEntry(entry);
    Click(Form, u"CheckConnButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Text,
              u"Связь установлена\r\n\r\nККТ \"Зорвик-740Ф\" №"_s + TLoopbackRegisters::KktNum(6));
    EXPECT_EQ(Dialogs.Messages[0].Icon, miInformation);
    // One connection test opens a session, reads common info, beeps and closes the session, in
    // that order.
    EXPECT_EQ(host.Faults().Commands(), (QStringList{u"OpenSession"_s, u"GetCommonInfo"_s, u"Beep"_s, u"CloseSession"_s}));
    EXPECT_EQ(Edit(u"LoginEdit"_s)->text(), u"admin"_s);
    EXPECT_EQ(Edit(u"NameEdit"_s)->text(), u"   "_s);
    // The wait cursor is removed once the test has ended.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(KktEditFormTest, ConnectionTestReportsTheRegistersCode)
{
    TKktEntry entry = Register(5);
    // A wrong connection password gets the register's own code 22 and its text under the
    // session-error heading.
    entry.ConnPass = u"Другой"_s;
    Form.SetEntry(entry);
    Click(Form, u"CheckConnButton"_s);
    EXPECT_EQ(MessageTexts(), QStringList{u"Ошибка связи с ККТ\r\n\r\n(22) Неверный пароль подключения"_s});

    Dialogs.Messages.clear();
    // A port with no listener fails before any session, under the no-connection heading with code
    // -1.
    entry.Port = TLoopbackRegisters::FreePort();
    entry.ConnPass = u"Talvoni"_s;
    Form.SetEntry(entry);
    Click(Form, u"CheckConnButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Нет связи с ККТ\r\n\r\n(-1) "_s));

    Dialogs.Messages.clear();
    // Port 0 is caught by the field check before any connection is attempted.
    entry.Port = 0;
    Form.SetEntry(entry);
    Click(Form, u"CheckConnButton"_s);
    EXPECT_EQ(MessageTexts(), QStringList{u"Не указан порт"_s});
}

TEST_F(KktEditFormTest, PasswordsAreShownOnlyWhileTheButtonIsHeld)
{
    for (const auto &[edit, button] : {std::pair{u"ConnPassEdit"_s, u"ShowConnPassButton"_s},
                                       std::pair{u"PassEdit"_s, u"ShowPassButton"_s}}) {
        auto *show = Child<QToolButton>(Form, button);
        EXPECT_EQ(Edit(edit)->echoMode(), QLineEdit::Password);
        // The echo mode follows the press and release of each show button, and neither one toggles
        // it.
        QTest::mousePress(show, Qt::LeftButton);
        EXPECT_EQ(Edit(edit)->echoMode(), QLineEdit::Normal);
        QTest::mouseRelease(show, Qt::LeftButton);
        EXPECT_EQ(Edit(edit)->echoMode(), QLineEdit::Password);
    }
}

TEST_F(KktEditFormTest, SearchChecksTheAddressButNotThePort)
{
    TKktEntry entry = Register(5);
    // A three-part address is refused before the search, and the bad text is selected in its edit.
    entry.IP = u"127.0.0"_s;
    Form.SetEntry(entry);
    Click(Form, u"SearchButton"_s);
    EXPECT_EQ(MessageTexts(), QStringList{u"Указан некорректный IP адрес"_s});
    EXPECT_EQ(Edit(u"IPEdit"_s)->selectedText(), u"127.0.0"_s);

    entry.IP = u" 127.0.0.9 "_s;
    // Port 0 does not block the search; the padded address is trimmed back into the edit.
    entry.Port = 0;
    Form.SetEntry(entry);
    bool searched = false;
    // Armed before the click, since the click blocks in the modal find dialog.
    WhenShown<TKKtFindForm>([&](TKKtFindForm &find) {
        searched = true;
        find.reject();
    });
    Click(Form, u"SearchButton"_s);
    EXPECT_TRUE(searched);
    EXPECT_EQ(Edit(u"IPEdit"_s)->text(), u"127.0.0.9"_s);
}

TEST_F(KktEditFormTest, TheChosenAddressComesBackAndThePortStays)
{
    // Registers sit at .5 and .200, while the entry points at .77, where nothing answers.
    Registers.Add(200);
    TKktEntry entry = Register(77);
    Form.SetEntry(entry);
    // The port is set to the registers' port and must not change after the address comes back.
    PortSpin()->setValue(Registers.Port());
    QStringList listed;
    WhenShown<TKKtFindForm>([&](TKKtFindForm &find) {
        // The list is complete once the scan has ended, however long the
        // machine takes to start and to end it.
        if (!find.ScanDone()) {
            // A nested event loop keeps the scan running until ScanEnded fires; the callback is
            // cleared after, so it does not outlive the local loop.
            QEventLoop scan;
            find.ScanEnded = [&scan] { scan.quit(); };
            scan.exec();
            find.ScanEnded = nullptr;
        }
        auto *grid = Child<QTableWidget>(find, u"DBGrid"_s);
        for (int row = 0; row < grid->rowCount(); ++row)
            listed.append(grid->item(row, 0)->text());
        // Rows follow address order, so row 1 is 127.0.0.200.
        grid->selectRow(1);
        Click(find, u"SelectButton"_s);
    });
    Click(Form, u"SearchButton"_s);
    EXPECT_EQ(listed, (QStringList{u"127.0.0.5"_s, u"127.0.0.200"_s}));
    EXPECT_EQ(Edit(u"IPEdit"_s)->text(), u"127.0.0.200"_s);
    EXPECT_EQ(PortSpin()->value(), Registers.Port());
}

} // namespace
