/*
 * Manages the users page around the list FUsers, which ShowUsers draws in a grid with hidden
 * passwords. The spec has no fields, so the list reaches the record only through ShowRecord and
 * CollectRecord. Add, edit and delete change FUsers only; nothing reaches the register until the
 * base page writes. One TUserEditForm is created on first use and reused after that.
 * Administrators keep their login when edited and cannot be deleted.
 */
#include "config/ui/UsersPage.h"

#include "config/UsersParams.h"
#include "config/ui/ParamWidgets.h"
#include "config/ui/UserEditForm.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "settings/dialogs/DialogSupport.h"
#include "shell/DialogService.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace UsersParams;

namespace {

TConfigPageSpec Spec()
{
    return {.Tag = ptParamsUsers, .Name = u"Page_Params_Users"_s, .Header = u"Параметры ККТ - Пользователи"_s,
            .ButtonPrefix = u"ParamUsers"_s, .ReadSections = {csUsers}, .WriteSteps = {{csUsers}}, .Fields = {},
            .DefaultQuestion = u"Задать по умолчанию список пользователей ККТ?"_s,
            .SuccessText = u"Параметры пользователей успешно записаны."_s};
}

} // namespace

TUsersPage::TUsersPage(TShell &shell)
    : TConfigPage(shell, Spec()),
      FUsersDBGrid(NewParamGrid(u"UsersDBGrid"_s, {u"  №"_s, u"  Логин"_s, u"  Имя кассира"_s, u"  Пароль"_s})),
      FUsersAddButton(NewPageButton(u"UsersAddButton"_s, u"Добавить"_s)),
      FUsersEditButton(NewPageButton(u"UsersEditButton"_s, u"Изменить"_s)),
      FUsersDeleteButton(NewPageButton(u"UsersDeleteButton"_s, u"Удалить"_s))
{
    FUsersDBGrid->verticalHeader()->hide();
    FUsersDBGrid->setAccessibleName(u"Пользователи ККТ"_s);
    FitColumnsToWidth(FUsersDBGrid, {1, 4, 6, 3});
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {FUsersAddButton, FUsersEditButton, FUsersDeleteButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto *row = new QHBoxLayout;
    row->addWidget(FUsersDBGrid, 1);
    row->addLayout(buttons);
    Body()->addLayout(row, 1);

    connect(FUsersAddButton, &QPushButton::clicked, this, &TUsersPage::UsersAddButtonClick);
    connect(FUsersEditButton, &QPushButton::clicked, this, &TUsersPage::UsersEditButtonClick);
    connect(FUsersDeleteButton, &QPushButton::clicked, this, &TUsersPage::UsersDeleteButtonClick);
    connect(FUsersDBGrid, &QTableWidget::cellDoubleClicked, this, &TUsersPage::UsersDBGridDblClick);
    connect(ReadButton(), &QPushButton::clicked, this, &TUsersPage::ParamUsersReadButtonClick);
    connect(WriteButton(), &QPushButton::clicked, this, &TUsersPage::ParamUsersWriteButtonClick);
    connect(DefaultButton(), &QPushButton::clicked, this, &TUsersPage::ParamUsersDefaultButtonClick);
    AddPageButtons();
}

void TUsersPage::SetLocked(bool locked)
{
    // Locking empties both the list and the grid, so a locked page shows no users, and the three
    // list buttons are disabled.
    if (locked) {
        FUsers.clear();
        FillParamGrid(FUsersDBGrid, {});
    }
    for (QPushButton *button : {FUsersAddButton, FUsersEditButton, FUsersDeleteButton})
        button->setEnabled(!locked);
}

void TUsersPage::ShowRecord(const TConfigParams &record)
{
    FUsers = record.Users;
    // Users are shown sorted by number, with the first row selected.
    SortByNum(FUsers);
    ShowUsers(0);
}

void TUsersPage::ShowDefaults()
{
    FUsers = Defaults(Shell().Settings().ReadSecret(SettingKeys::DefaultUserPass),
                      Shell().Settings().ReadSecret(SettingKeys::DefaultCashierPass));
    SortByNum(FUsers);
    ShowUsers(0);
}

void TUsersPage::CollectRecord(TConfigParams &record)
{
    record.Users = FUsers;
    // Collecting also redraws the grid, which moves the selection back to the first row.
    ShowUsers(0);
}

std::optional<QString> TUsersPage::PrepareWrite()
{
    return ConfirmText();
}

void TUsersPage::ShowUsers(int currentRow)
{
    QList<QStringList> rows;
    for (const TConfigUserParams &user : std::as_const(FUsers))
        rows.append(UserCells(user, HiddenPassword(this)));
    FillParamGrid(FUsersDBGrid, rows);
    // The row is selected only if it exists; on an empty list, -1 or 0 selects nothing.
    if (currentRow >= 0 && currentRow < FUsers.size())
        FUsersDBGrid->setCurrentCell(currentRow, 0);
    FUsersDBGrid->setFocus();
}

bool TUsersPage::EditUser(TConfigUserParams &user, bool loginLocked)
{
    // Created on first use with the main window as parent, then reused for every later edit.
    if (!FUserEditForm)
        FUserEditForm = new TUserEditForm(*Shell().Services().Dialogs, Shell().Window());
    FUserEditForm->SetUser(user, loginLocked);
    CentreOver(FUserEditForm, Shell().Window());
    const bool accepted = Shell().Services().Dialogs->ExecDialog(*FUserEditForm);
    if (accepted) {
        const TConfigUserParams edited = FUserEditForm->User();
        // Only login, name and password are copied back, so the user's number is left as it was.
        user.Login = edited.Login;
        user.Name = edited.Name;
        user.Pasw = edited.Pasw;
    }
    return accepted;
}

void TUsersPage::UsersAddButtonClick()
{
    // The last row is selected while the dialog is open. Afterwards the last row is selected
    // whether or not the new user was accepted; for example, 3 users plus an accepted one gives 4,
    // with row 3 current.
    if (!FUsers.isEmpty())
        FUsersDBGrid->setCurrentCell(int(FUsers.size()) - 1, 0);
    TConfigUserParams user = NewUser(NextNum(FUsers));
    const bool accepted = EditUser(user, false);
    if (accepted)
        FUsers.append(user);
    ShowUsers(int(FUsers.size()) - 1);
}

void TUsersPage::UsersEditButtonClick()
{
    const int row = FUsersDBGrid->currentRow();
    if (row < 0 || row >= FUsers.size())
        return;
    TConfigUserParams user = FUsers[row];
    // The dialog edits a copy, so Отмена leaves FUsers unchanged. An administrator's login is
    // locked.
    if (EditUser(user, IsAdministrator(user)))
        FUsers[row] = user;
    ShowUsers(row);
}

void TUsersPage::UsersDeleteButtonClick()
{
    const int row = FUsersDBGrid->currentRow();
    if (row < 0 || row >= FUsers.size())
        return;
    TDialogService &dialogs = *Shell().Services().Dialogs;
    if (IsAdministrator(FUsers[row])) {
        dialogs.ShowMessage(u"Информация"_s, DeleteRefusal(FUsers[row]), miError);
        return;
    }
    if (dialogs.Ask(u"Подтверждение"_s, DeleteQuestion(FUsers[row]), miQuestion, dbOkCancel) != daOk)
        return;
    // After removal the users are renumbered and the same row index stays selected, clamped to the
    // new last row. Deleting row 2 of 3 leaves 2 users and selects row 1.
    FUsers.removeAt(row);
    Renumber(FUsers);
    ShowUsers(std::min(row, int(FUsers.size()) - 1));
}

void TUsersPage::UsersDBGridDblClick()
{
    // A double-click edits only while the Изменить button is enabled, which SetLocked ties to the
    // page being unlocked.
    if (FUsersEditButton->isEnabled())
        UsersEditButtonClick();
}
