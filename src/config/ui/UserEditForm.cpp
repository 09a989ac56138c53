/*
 * A dialog that edits one user's login, cashier name and password above an OK/Отмена row. SetUser
 * loads the values and may lock the login, and the dialog is meant to be reused. On OK, login and
 * name are trimmed and checked by UserRefusal; the dialog is accepted only when there is no
 * refusal. User() builds the record from the three edits.
 */
#include "config/ui/UserEditForm.h"

#include "common/widgets/FieldLabels.h"
#include "config/UsersParams.h"
#include "config/ui/ParamWidgets.h"
#include "shell/DialogService.h"
#include "shell/ui/PageWidgets.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// All three edits share this width.
constexpr int FieldWidth = 300;

} // namespace

TUserEditForm::TUserEditForm(TDialogService &dialogs, QWidget *parent)
    : QDialog(parent), FDialogs(dialogs), FLoginEdit(NewTextField(u"LoginEdit"_s, 512, FieldWidth, this)),
      FNameEdit(NewTextField(u"NameEdit"_s, 512, FieldWidth, this)),
      FPassEdit(NewTextField(u"PassEdit"_s, 50, FieldWidth, this))
{
    setObjectName(u"UserEditForm"_s);
    setWindowTitle(u"Пользователь ККТ"_s);

    auto *fields = new QGridLayout;
    fields->addWidget(NewFieldLabel(u"Логин (для авторизации на ККТ)"_s, FLoginEdit, this), 0, 0, 1, 2);
    fields->addWidget(FLoginEdit, 1, 0, 1, 2);
    fields->addWidget(NewFieldLabel(u"Имя кассира (для чека и ОФД)"_s, FNameEdit, this), 2, 0, 1, 2);
    fields->addWidget(FNameEdit, 3, 0, 1, 2);
    fields->addWidget(NewFieldLabel(u"Пароль"_s, FPassEdit, this), 4, 0, 1, 2);
    fields->addWidget(FPassEdit, 5, 0);
    QToolButton *show = NewShowPasswordButton(FPassEdit, u"ShowPassButton"_s);
    // The show-password button is given the dialog as its parent explicitly.
    show->setParent(this);
    fields->addWidget(show, 5, 1);

    LayOutOkCancel(this, fields, [this] { OkButtonClick(); });
}

void TUserEditForm::SetUser(const TConfigUserParams &user, bool loginLocked)
{
    FLoginEdit->setText(user.Login);
    FNameEdit->setText(user.Name);
    FPassEdit->setText(user.Pasw);
    // Locked, the login stays readable on the button-face background.
    FLoginEdit->setReadOnly(loginLocked);
    // The palette is taken fresh from the application on each call. Without that, a login locked
    // on an earlier call would keep the button colour when the reused dialog is unlocked.
    QPalette palette = QApplication::palette(FLoginEdit);
    if (loginLocked)
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    FLoginEdit->setPalette(palette);
}

TConfigUserParams TUserEditForm::User() const
{
    // The first member is 0 here; the caller copies only login, name and password, so the user's
    // real number is kept.
    return {0, FLoginEdit->text(), FNameEdit->text(), FPassEdit->text()};
}

void TUserEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Selection and focus run after the base show event, so each opening of the reused dialog
    // starts on the cashier name.
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

void TUserEditForm::OkButtonClick()
{
    // The password is not trimmed, so leading and trailing spaces stay part of it.
    FLoginEdit->setText(FLoginEdit->text().trimmed());
    FNameEdit->setText(FNameEdit->text().trimmed());
    if (!ShowRefusal(FDialogs, this, UsersParams::UserRefusal(User())))
        accept();
}
