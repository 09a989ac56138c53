#pragma once

#include "config/ui/ConfigPage.h"

class QTableWidget;
class TUserEditForm;

// "Пользователи": the register's users. The table lives in the program
// until it is written.
class TUsersPage final : public TConfigPage
{
public:
    explicit TUsersPage(TShell &shell);

private:
    void ParamUsersReadButtonClick() { ReadPage(); }
    void ParamUsersWriteButtonClick() { WritePage(); }
    void ParamUsersDefaultButtonClick() { DefaultPage(); }
    void UsersAddButtonClick();
    void UsersEditButtonClick();
    void UsersDeleteButtonClick();
    void UsersDBGridDblClick();

    std::optional<QString> PrepareWrite() override;
    void ShowDefaults() override;
    void ShowRecord(const TConfigParams &record) override;
    void CollectRecord(TConfigParams &record) override;
    void SetLocked(bool locked) override;

    // The table shown again, the row made current and the grid focused.
    void ShowUsers(int currentRow);
    // The user dialog, made on first use; true when the user pressed OK.
    bool EditUser(TConfigUserParams &user, bool loginLocked);

    QList<TConfigUserParams> FUsers;
    QTableWidget *FUsersDBGrid;
    QPushButton *FUsersAddButton;
    QPushButton *FUsersEditButton;
    QPushButton *FUsersDeleteButton;
    TUserEditForm *FUserEditForm = nullptr;
};
