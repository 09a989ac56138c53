#pragma once

#include "protocol/Json.h"

#include <QString>

// Result codes the stand-in register answers with; 0 is success.
enum TRefusalCode {
    rcUnknownCommand = 1,
    rcBadRequest = 2,
    rcBadParameter = 3,
    rcSessionNotOpen = 20,
    rcAuthFailed = 21,
    rcWrongConnectionPassword = 22,
    rcUnknownUser = 23,
};

struct TRefusal
{
    int Code = 0;
    QString Text;

    TJsonValue Answer() const { return {{"result", Code}, {"description", Text.toStdString()}}; }
};

// The register's own descriptions of its refusals.
class TRefusals
{
public:
    static TRefusal UnknownCommand(const QString &command)
    {
        return {rcUnknownCommand, QStringLiteral("Неизвестная команда \"%1\"").arg(command)};
    }
    static TRefusal BadRequest() { return {rcBadRequest, QStringLiteral("Некорректный формат запроса")}; }
    static TRefusal NoCommand() { return {rcBadRequest, QStringLiteral("В запросе не указана команда")}; }
    static TRefusal BadParameter(const QString &key)
    {
        return {rcBadParameter, QStringLiteral("Некорректное значение параметра \"%1\"").arg(key)};
    }
    static TRefusal SessionNotOpen() { return {rcSessionNotOpen, QStringLiteral("Сессия не открыта")}; }
    static TRefusal AuthFailed() { return {rcAuthFailed, QStringLiteral("Ошибка аутентификации: неверный хэш")}; }
    static TRefusal WrongConnectionPassword()
    {
        return {rcWrongConnectionPassword, QStringLiteral("Неверный пароль подключения")};
    }
    static TRefusal UnknownUser(const QString &login)
    {
        return {rcUnknownUser, QStringLiteral("Пользователь \"%1\" не найден").arg(login)};
    }
};
