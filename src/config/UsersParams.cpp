/*
 * Builds and checks the register's user list for the users page. It covers the factory list,
 * ordering and renumbering by Num, the number and proposed values for an added row, the delete and
 * confirm texts, the check of one user's fields and the grid cells of a row. The functions keep no
 * state; each works only on the list or user passed in.
 */
#include "config/UsersParams.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace UsersParams {

QList<TConfigUserParams> Defaults(const QString &adminPassword, const QString &cashierPassword)
{
    return {{0, u"admin"_s, u"Администратор"_s, adminPassword}, {1, u"cashier1"_s, u"Кассир 1"_s, cashierPassword}};
}

void SortByNum(QList<TConfigUserParams> &users)
{
    std::stable_sort(users.begin(), users.end(),
                     [](const TConfigUserParams &a, const TConfigUserParams &b) { return a.Num < b.Num; });
}

void Renumber(QList<TConfigUserParams> &users)
{
    // Numbers follow list position, so gaps left by a delete close up: rows numbered 0, 1, 3
    // become 0, 1, 2.
    for (int i = 0; i < users.size(); ++i)
        users[i].Num = i;
}

int NextNum(const QList<TConfigUserParams> &users)
{
    // Relies on the list being sorted by Num, since only the last row is looked at: rows 0, 1, 2
    // give 3. An empty list gives 1, because 0 is the administrator's number.
    return users.isEmpty() ? 1 : users.last().Num + 1;
}

TConfigUserParams NewUser(int num)
{
    return {num, u"cashier"_s + QString::number(num), u"Кассир "_s + QString::number(num), QString()};
}

bool IsAdministrator(const TConfigUserParams &user)
{
    return user.Num == 0;
}

QString DeleteRefusal(const TConfigUserParams &user)
{
    return u"Нельзя удалить пользователя \""_s + user.Login + u"\""_s;
}

QString DeleteQuestion(const TConfigUserParams &user)
{
    return u"Удалить пользователя \""_s + user.Name + u"\" ?"_s;
}

QString ConfirmText()
{
    return u"Записать в ККТ параметры пользователей?"_s;
}

std::optional<TParamIssue> UserRefusal(const TConfigUserParams &user)
{
    // Checks run in field order and stop at the first gap, so an empty login is reported even when
    // the name and password are empty too.
    if (user.Login.isEmpty())
        return TParamIssue{u"Не указан логин пользователя"_s, u"LoginEdit"_s};
    if (user.Name.isEmpty())
        return TParamIssue{u"Не указано имя пользователя"_s, u"NameEdit"_s};
    if (user.Pasw.isEmpty())
        return TParamIssue{u"Не указан пароль пользователя"_s, u"PassEdit"_s};
    return std::nullopt;
}

QStringList UserCells(const TConfigUserParams &user, const QString &hiddenPassword)
{
    return {user.Num == 0 ? QString() : QString::number(user.Num), user.Login, user.Name,
            user.Pasw.isEmpty() ? QString() : hiddenPassword};
}

} // namespace UsersParams
