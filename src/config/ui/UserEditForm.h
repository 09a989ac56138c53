#pragma once

#include "protocol/ConfigRecords.h"

#include <QDialog>

class QLineEdit;
class TDialogService;

// "Пользователь ККТ": login, cashier name and password of one user.
class TUserEditForm final : public QDialog
{
public:
    TUserEditForm(TDialogService &dialogs, QWidget *parent);

    // The administrator's login is shown but cannot be changed.
    void SetUser(const TConfigUserParams &user, bool loginLocked);
    TConfigUserParams User() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OkButtonClick();

    TDialogService &FDialogs;
    QLineEdit *FLoginEdit;
    QLineEdit *FNameEdit;
    QLineEdit *FPassEdit;
};
