#pragma once

#include "config/ParamFields.h"

// "Пользователи": the register's users, section 6. The user numbered 0 is
// the administrator: it cannot be deleted and keeps its login.
namespace UsersParams {

// The factory list: the administrator and one cashier, with the factory
// passwords kept in the settings.
QList<TConfigUserParams> Defaults(const QString &adminPassword, const QString &cashierPassword);
void SortByNum(QList<TConfigUserParams> &users);
// Every user numbered by its position, from 0.
void Renumber(QList<TConfigUserParams> &users);
// The number of a user added at the end: one after the last row's.
int NextNum(const QList<TConfigUserParams> &users);
// What "Добавить" proposes for that number.
TConfigUserParams NewUser(int num);

bool IsAdministrator(const TConfigUserParams &user);
QString DeleteRefusal(const TConfigUserParams &user); // administrator only
QString DeleteQuestion(const TConfigUserParams &user);
QString ConfirmText();

// The dialog's check; the caller trims login and name first, not the
// password. Fields: LoginEdit, NameEdit, PassEdit.
std::optional<TParamIssue> UserRefusal(const TConfigUserParams &user);

// What the grid shows of a row: the number (empty for 0), login, name and
// the password hidden.
QStringList UserCells(const TConfigUserParams &user, const QString &hiddenPassword);

} // namespace UsersParams
