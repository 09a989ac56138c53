/*
 * Gives every refusal a numeric code and a description, and turns it into the JSON a refused
 * command answers with. TRefusalCode groups the codes by range: protocol and session below 100,
 * files and service from 104, shift and receipts from 601, fiscal drive from 651, marking codes
 * from 671. Each TRefusals factory pairs one code with its text and fills %1, and in one case %2,
 * from its arguments. TRefusal::Answer puts the two under "result" and "description".
 */
#pragma once

#include "protocol/Json.h"

#include <QString>

// Result codes the stand-in register answers with; 0 is success.
enum TRefusalCode {
    // rcBadRequest serves both a malformed request and a request without a command, so only the
    // description tells those two apart.
    rcUnknownCommand = 1,
    rcBadRequest = 2,
    rcBadParameter = 3,
    rcMissingParameter = 4,
    // Session and login refusals sit in the 20s, and rcBusy at 30.
    rcSessionNotOpen = 20,
    rcAuthFailed = 21,
    rcWrongConnectionPassword = 22,
    rcUnknownUser = 23,
    rcBusy = 30,
    // file system and service
    rcFolderNotFound = 104,
    rcFileNotFound = 105,
    rcFileProtected = 106,
    rcSysCfgRejected = 107,
    rcBadConfigFile = 108,
    rcNoSpace = 109,
    rcBadFileName = 110,
    rcServerUnreachable = 120,
    rcWiFiImageMissing = 121,
    // shift, cash and receipts
    rcShiftNotOpen = 601,
    rcShiftAlreadyOpen = 602,
    rcShiftExpired = 603,
    rcReceiptOpen = 604,
    rcNoOpenReceipt = 605,
    rcReceiptNotPrinted = 606,
    rcNoPositions = 607,
    rcNotEnoughCash = 608,
    rcPaymentTooSmall = 609,
    rcNonCashTooLarge = 610,
    rcRoundingTooLarge = 611,
    rcTooManyPositions = 612,
    rcSumTooLarge = 613,
    rcTaxSystemNotRegistered = 614,
    rcTaxRateNotSupported = 615,
    rcMarkingCodeNotChecked = 616,
    rcNothingToReprint = 617,
    rcNoPaper = 618,
    rcShiftIsOpen = 619,
    // rcReprintImpossible stands apart at 639; nothing here depends on the codes being contiguous.
    rcReprintImpossible = 639,
    // fiscal drive
    rcNotRegistered = 651,
    rcFnStateForbids = 652,
    rcRegistrationNotFound = 653,
    rcDocumentNotFound = 654,
    rcReasonMissing = 655,
    rcOwnerInnChanged = 656,
    rcUnsentDocuments = 657,
    // marking codes
    rcNoMarkingCheck = 671,
    rcOnlineCheckPending = 672,
    rcBadMarkingCode = 673,
    rcOfflineNoOnlineCheck = 674,
    rcNotOffline = 675,
};

struct TRefusal
{
    // 0 is the success value, and no factory produces it.
    int Code = 0;
    QString Text;

    // Text goes into the JSON as a UTF-8 std::string. BadParameter("qty") answers result 3 with a
    // description that quotes qty.
    TJsonValue Answer() const { return {{"result", Code}, {"description", Text.toStdString()}}; }
};

// The register's own descriptions of its refusals.
class TRefusals
{
public:
    static TRefusal UnknownCommand(const QString &command)
    {
        // The command name as received fills %1.
        return {rcUnknownCommand, QStringLiteral("Неизвестная команда \"%1\"").arg(command)};
    }
    static TRefusal Busy()
    {
        return {rcBusy, QStringLiteral("ККТ занята: обслуживается наибольшее число подключений")};
    }
    static TRefusal BadRequest() { return {rcBadRequest, QStringLiteral("Некорректный формат запроса")}; }
    static TRefusal NoCommand() { return {rcBadRequest, QStringLiteral("В запросе не указана команда")}; }
    // The key fills %1 in double quotes as passed, for example "correctionInfo.causeDocDate" from
    // OpenCheck.
    static TRefusal BadParameter(const QString &key)
    {
        return {rcBadParameter, QStringLiteral("Некорректное значение параметра \"%1\"").arg(key)};
    }
    // Uses the same quoting as BadParameter but code 4.
    static TRefusal MissingParameter(const QString &key)
    {
        return {rcMissingParameter, QStringLiteral("Не указан параметр \"%1\"").arg(key)};
    }
    static TRefusal SessionNotOpen() { return {rcSessionNotOpen, QStringLiteral("Сессия не открыта")}; }
    static TRefusal AuthFailed() { return {rcAuthFailed, QStringLiteral("Ошибка аутентификации: неверный хэш")}; }
    static TRefusal WrongConnectionPassword()
    {
        return {rcWrongConnectionPassword, QStringLiteral("Неверный пароль подключения")};
    }
    static TRefusal UnknownUser(const QString &login)
    {
        // The login fills %1 in double quotes.
        return {rcUnknownUser, QStringLiteral("Пользователь \"%1\" не найден").arg(login)};
    }

    static TRefusal FolderNotFound(const QString &path)
    {
        // Like the other file refusals, this one puts the path into the text as given, not in its
        // lower-case key form.
        return {rcFolderNotFound, QStringLiteral("Папка \"%1\" не найдена").arg(path)};
    }
    static TRefusal NoSpace(const QString &path)
    {
        return {rcNoSpace, QStringLiteral("Недостаточно места для файла \"%1\"").arg(path)};
    }
    static TRefusal FileNotFound(const QString &path)
    {
        return {rcFileNotFound, QStringLiteral("Файл \"%1\" не найден").arg(path)};
    }
    static TRefusal FileProtected(const QString &path)
    {
        return {rcFileProtected, QStringLiteral("Файл \"%1\" нельзя удалить").arg(path)};
    }
    static TRefusal SysCfgRejected()
    {
        return {rcSysCfgRejected, QStringLiteral("Файл sys.cfg отклонен: неверная контрольная сумма")};
    }
    static TRefusal BadConfigFile(const QString &path)
    {
        return {rcBadConfigFile, QStringLiteral("Некорректный формат файла конфигурации \"%1\"").arg(path)};
    }
    static TRefusal ServerUnreachable(const QString &host, int port)
    {
        // The two arg calls fill %1 with the host and %2 with the port: host "srv" and port 5555
        // appear as srv:5555.
        return {rcServerUnreachable, QStringLiteral("Нет связи с сервером %1:%2").arg(host).arg(port)};
    }
    static TRefusal BadFileName(const QString &path)
    {
        return {rcBadFileName, QStringLiteral("Недопустимое имя файла \"%1\"").arg(path)};
    }
    static TRefusal WiFiImageMissing(const QString &name)
    {
        return {rcWiFiImageMissing, QStringLiteral("Не найден файл прошивки WiFi модуля %1").arg(name)};
    }

    static TRefusal ShiftNotOpen() { return {rcShiftNotOpen, QStringLiteral("Смена не открыта")}; }
    static TRefusal ShiftAlreadyOpen() { return {rcShiftAlreadyOpen, QStringLiteral("Смена уже открыта")}; }
    static TRefusal ShiftExpired()
    {
        return {rcShiftExpired, QStringLiteral("Смена превысила 24 часа. Необходимо закрыть смену")};
    }
    // Refused when a receipt is already open, while NoOpenReceipt below covers the opposite case.
    static TRefusal ReceiptOpen() { return {rcReceiptOpen, QStringLiteral("Открыт чек. Операция невозможна")}; }
    static TRefusal NoOpenReceipt() { return {rcNoOpenReceipt, QStringLiteral("Нет открытого чека")}; }
    static TRefusal ReceiptNotPrinted()
    {
        return {rcReceiptNotPrinted, QStringLiteral("Чек не допечатан. Необходимо допечатать или сбросить чек")};
    }
    static TRefusal NoPositions() { return {rcNoPositions, QStringLiteral("В чеке нет позиций")}; }
    static TRefusal NotEnoughCash()
    {
        return {rcNotEnoughCash, QStringLiteral("Недостаточно наличных в денежном ящике")};
    }
    static TRefusal PaymentTooSmall() { return {rcPaymentTooSmall, QStringLiteral("Сумма оплаты меньше суммы чека")}; }
    static TRefusal NonCashTooLarge()
    {
        return {rcNonCashTooLarge, QStringLiteral("Сумма безналичных оплат превышает сумму чека")};
    }
    static TRefusal RoundingTooLarge()
    {
        return {rcRoundingTooLarge, QStringLiteral("Сумма округления должна быть меньше 1 рубля")};
    }
    static TRefusal TooManyPositions()
    {
        return {rcTooManyPositions, QStringLiteral("Превышено количество позиций в чеке")};
    }
    static TRefusal SumTooLarge() { return {rcSumTooLarge, QStringLiteral("Превышена максимальная сумма")}; }
    static TRefusal TaxSystemNotRegistered(int code)
    {
        // The tax system code from OpenCheck fills %1.
        return {rcTaxSystemNotRegistered, QStringLiteral("Система налогообложения %1 не указана при регистрации").arg(code)};
    }
    static TRefusal TaxRateNotSupported(int code)
    {
        // The VAT code from AddGoods fills %1.
        return {rcTaxRateNotSupported, QStringLiteral("Ставка НДС с кодом %1 не поддерживается версией ПО ККТ").arg(code)};
    }
    static TRefusal MarkingCodeNotChecked()
    {
        return {rcMarkingCodeNotChecked, QStringLiteral("Код маркировки не проверен или реализация не подтверждена")};
    }
    static TRefusal NothingToReprint()
    {
        return {rcNothingToReprint, QStringLiteral("Нет чека, который необходимо допечатать")};
    }
    static TRefusal NoPaper() { return {rcNoPaper, QStringLiteral("Нет бумаги")}; }
    static TRefusal ShiftIsOpen()
    {
        return {rcShiftIsOpen, QStringLiteral("Открыта смена. Необходимо закрыть смену")};
    }
    static TRefusal ReprintImpossible()
    {
        return {rcReprintImpossible, QStringLiteral("Чек не может быть допечатан (повторите чек)")};
    }

    static TRefusal NotRegistered() { return {rcNotRegistered, QStringLiteral("ККТ не зарегистрирована")}; }
    static TRefusal FnStateForbids()
    {
        return {rcFnStateForbids, QStringLiteral("Операция невозможна в текущем состоянии ФН")};
    }
    static TRefusal RegistrationNotFound(int number)
    {
        // The registration number fills %1; DocumentNotFound below does the same with a document
        // number.
        return {rcRegistrationNotFound, QStringLiteral("Регистрация с номером %1 не найдена в ФН").arg(number)};
    }
    static TRefusal DocumentNotFound(int number)
    {
        return {rcDocumentNotFound, QStringLiteral("Документ с номером %1 не найден в ФН").arg(number)};
    }
    static TRefusal ReasonMissing()
    {
        return {rcReasonMissing, QStringLiteral("Не указана причина перерегистрации")};
    }
    static TRefusal OwnerInnChanged()
    {
        return {rcOwnerInnChanged, QStringLiteral("ИНН пользователя не может быть изменен без замены ФН")};
    }
    static TRefusal UnsentDocuments()
    {
        return {rcUnsentDocuments, QStringLiteral("В ФН есть документы, не переданные в ОФД")};
    }

    static TRefusal NoMarkingCheck() { return {rcNoMarkingCheck, QStringLiteral("Нет проверяемого кода маркировки")}; }
    static TRefusal OnlineCheckPending()
    {
        return {rcOnlineCheckPending, QStringLiteral("Проверка кода маркировки в ОИСМ не завершена")};
    }
    static TRefusal BadMarkingCode() { return {rcBadMarkingCode, QStringLiteral("Некорректный код маркировки")}; }
    static TRefusal OfflineNoOnlineCheck()
    {
        return {rcOfflineNoOnlineCheck, QStringLiteral("ККТ в автономном режиме: проверка в ОИСМ не выполняется")};
    }
    static TRefusal NotOffline()
    {
        return {rcNotOffline, QStringLiteral("Отчет для ЦРПТ формируется только в автономном режиме")};
    }
};
