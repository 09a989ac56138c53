// The users page and its dialog against the stand-in register.
#include "ConfigFixture.h"
#include "common/widgets/PasswordWidgets.h"

#include <QTableWidget>

namespace {

using namespace Qt::Literals::StringLiterals;

using TUsersPageTest = TConfigPageTest;

// Collects one row's texts. A cell without an item reads as empty.
QStringList Row(QTableWidget *grid, int row)
{
    QStringList cells;
    for (int column = 0; column < grid->columnCount(); ++column)
        cells.append(grid->item(row, column) ? grid->item(row, column)->text() : QString());
    return cells;
}

// Plays the user in the dialog: fills the fields that are given and presses OK.
TScriptedDialogs::TDialogScript FillUser(const QString &login, const QString &name, const QString &password,
                                         QStringList *seen = nullptr)
{
    // The login is typed only when the field is editable. A locked login, as the administrator's
    // is, keeps its value.
    return [=](QDialog &dialog) {
        auto *loginEdit = dialog.findChild<QLineEdit *>(u"LoginEdit"_s);
        auto *nameEdit = dialog.findChild<QLineEdit *>(u"NameEdit"_s);
        auto *passEdit = dialog.findChild<QLineEdit *>(u"PassEdit"_s);
        if (seen)
            *seen = {loginEdit->text(), nameEdit->text(), passEdit->text(),
                     loginEdit->isReadOnly() ? u"locked"_s : u"editable"_s};
        if (!loginEdit->isReadOnly())
            loginEdit->setText(login);
        nameEdit->setText(name);
        passEdit->setText(password);
        dialog.findChild<QPushButton *>(u"OkButton"_s)->click();
    };
}

// Before a read, the grid is empty and adding is off. Swapping rows 0 and 2 in the file and
// appending user 5 shows that the grid sorts the read users by number.
TEST_F(TUsersPageTest, ReadShowsTheUsersSortedWithHiddenPasswords)
{
    auto *grid = Find<QTableWidget>(u"UsersDBGrid"_s);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(Find<QPushButton>(u"UsersAddButton"_s)->isEnabled());
    ChangeRegisterFile(csUsers, [](TJsonValue &json) {
        json["users"].push_back({{"num", 5}, {"login", "night"}, {"name", "Ночной"}, {"pasw", ""}});
        std::swap(json["users"][0], json["users"][2]);
    });
    Click(u"ParamUsersReadButton"_s);
    ASSERT_EQ(grid->rowCount(), 3);
    // The administrator's number cell is empty, and passwords show as the grid's hidden mark. User
    // 5 has an empty password, so its cell shows nothing.
    EXPECT_EQ(Row(grid, 0), QStringList({{}, u"admin"_s, u"Администратор"_s, HiddenPassword(grid)}));
    EXPECT_EQ(Row(grid, 1), QStringList({u"1"_s, u"kassir"_s, u"Кассир 1"_s, HiddenPassword(grid)}));
    EXPECT_EQ(Row(grid, 2), QStringList({u"5"_s, u"night"_s, u"Ночной"_s, {}}));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(Find<QPushButton>(u"UsersDeleteButton"_s)->isEnabled());
    // The header text keeps its two leading spaces.
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), u"  Имя кассира"_s);
}

TEST_F(TUsersPageTest, TheAdministratorCannotBeDeletedNorRenamed)
{
    Click(u"ParamUsersReadButton"_s);
    auto *grid = Find<QTableWidget>(u"UsersDBGrid"_s);
    // Deleting the administrator is refused without a confirmation, and both rows stay.
    grid->setCurrentCell(0, 0);
    Click(u"UsersDeleteButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Нельзя удалить пользователя \"admin\""_s});
    EXPECT_EQ(grid->rowCount(), 2);

    QStringList seen;
    // The edit dialog opens with the administrator's current values and a locked login. Only the
    // name changes.
    Dialogs.DialogScripts = {FillUser(u"root"_s, u"Старший кассир"_s, u"31"_s, &seen)};
    Click(u"UsersEditButton"_s);
    EXPECT_EQ(seen, QStringList({u"admin"_s, u"Администратор"_s, u"30"_s, u"locked"_s}));
    EXPECT_EQ(Row(grid, 0), QStringList({{}, u"admin"_s, u"Старший кассир"_s, HiddenPassword(grid)}));

    // Any other user's login stays editable and can be renamed.
    grid->setCurrentCell(1, 0);
    Dialogs.DialogScripts = {FillUser(u"kassa"_s, u"Кассир"_s, u"2"_s, &seen)};
    Click(u"UsersEditButton"_s);
    EXPECT_EQ(seen.last(), u"editable"_s);
    EXPECT_EQ(Row(grid, 1)[1], u"kassa"_s);
}

TEST_F(TUsersPageTest, DialogRefusesEmptyFieldsAndStaysOpen)
{
    Click(u"ParamUsersReadButton"_s);
    Dialogs.DialogScripts = {[](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Пользователь ККТ"_s);
        auto *login = dialog.findChild<QLineEdit *>(u"LoginEdit"_s);
        auto *name = dialog.findChild<QLineEdit *>(u"NameEdit"_s);
        auto *ok = dialog.findChild<QPushButton *>(u"OkButton"_s);
        // A login of spaces counts as empty. The dialog trims the login field in place, then
        // refuses the empty name and then the empty password.
        login->setText(u"   "_s);
        ok->click();
        login->setText(u" kassa2 "_s);
        name->clear();
        ok->click();
        name->setText(u"Кассир 2"_s);
        ok->click(); // the password is still empty
        EXPECT_EQ(login->text(), u"kassa2"_s);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.findChild<QPushButton *>(u"CancelButton"_s)->click();
    }};
    Click(u"UsersAddButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList({u"Не указан логин пользователя"_s, u"Не указано имя пользователя"_s,
                                            u"Не указан пароль пользователя"_s}));
    EXPECT_EQ(Find<QTableWidget>(u"UsersDBGrid"_s)->rowCount(), 2);
}

TEST_F(TUsersPageTest, DefaultsComeFromTheSettingsAndAddingProposesTheNextNumber)
{
    // The default cashier password is read from the stored secret setting. The defaults give the
    // administrator plus cashier1, numbered 1.
    Settings.WriteSecret(SettingKeys::DefaultCashierPass.Section, SettingKeys::DefaultCashierPass.Key, u"7"_s);
    Click(u"ParamUsersReadButton"_s);
    Dialogs.Answers = {daYes};
    Click(u"ParamUsersDefaultButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Задать по умолчанию список пользователей ККТ?"_s});
    auto *grid = Find<QTableWidget>(u"UsersDBGrid"_s);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Row(grid, 1), QStringList({u"1"_s, u"cashier1"_s, u"Кассир 1"_s, HiddenPassword(grid)}));

    QStringList seen;
    Dialogs.DialogScripts = {FillUser(u"cashier2"_s, u"Кассир 2"_s, u"2222"_s, &seen)};
    // Adding proposes the next login and name with an empty password, and leaves the login
    // editable.
    Click(u"UsersAddButton"_s);
    EXPECT_EQ(seen, QStringList({u"cashier2"_s, u"Кассир 2"_s, {}, u"editable"_s}));
    ASSERT_EQ(grid->rowCount(), 3);

    // Deleting user 1 of three renumbers the rest: the next one is 2 again.
    grid->setCurrentCell(1, 0);
    // Deleting a user asks for confirmation by name. The users after it are renumbered, so
    // cashier2 becomes number 1 and the next proposal is cashier2 again.
    Dialogs.Answers = {daOk};
    Click(u"UsersDeleteButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Удалить пользователя \"Кассир 1\" ?"_s);
    EXPECT_EQ(Row(grid, 1), QStringList({u"1"_s, u"cashier2"_s, u"Кассир 2"_s, HiddenPassword(grid)}));
    Dialogs.DialogScripts = {FillUser(u"cashier2"_s, u"Кассир 2"_s, u"2"_s, &seen)};
    Click(u"UsersAddButton"_s);
    EXPECT_EQ(seen[0], u"cashier2"_s);

    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamUsersWriteButton"_s);
    // The written users are numbered 0, 1, 2. The administrator keeps its password.
    const QList<TConfigUserParams> users = RegisterConfig(csUsers).Users;
    ASSERT_EQ(users.size(), 3);
    EXPECT_EQ(users[0], (TConfigUserParams{0, u"admin"_s, u"Администратор"_s, u"30"_s}));
    EXPECT_EQ(users[1].Num, 1);
    EXPECT_EQ(users[2].Num, 2);
    // The role member has no field on the page but is still in the file.
    EXPECT_EQ(RegisterJson(csUsers)["users"][0]["role"], "admin");
}

// A user added on the page can log in once the register has restarted.
TEST_F(TUsersPageTest, NewUserLogsInAfterTheRestart)
{
    Click(u"ParamUsersReadButton"_s);
    Dialogs.DialogScripts = {FillUser(u"oper"_s, u"Оператор"_s, u"555"_s)};
    Click(u"UsersAddButton"_s);
    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamUsersWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList({u"Записать в ККТ параметры пользователей?"_s,
                                            u"Параметры пользователей успешно записаны.\r\n\r\nДля вступления "
                                            u"изменений в силу необходимо перестартовать ККТ.\r\n\r\nСделать это "
                                            u"сейчас?"_s}));
    // A write with the restart declined leaves the new user unable to log in.
    EXPECT_FALSE(CanLogIn(u"oper"_s, u"555"_s));

    Dialogs.Messages.clear();
    // With daYes to the restart, the new user logs in and the administrator's login still works.
    Dialogs.Answers = {daOk, daYes};
    Click(u"ParamUsersWriteButton"_s);
    EXPECT_EQ(Dialogs.Messages.size(), 2) << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_TRUE(CanLogIn(u"oper"_s, u"555"_s));
    EXPECT_TRUE(CanLogIn(u"admin"_s, u"30"_s));
}

} // namespace
