/*
 * Validates the cashier settings and, through the session, refuses an operation when they do not
 * fit.
 */
#include "session/CashierCheck.h"

#include "common/CommonHelper.h"
#include "session/RegisterSession.h"

QString CashierSettingsError(const QString &cashierName, const QString &cashierInn)
{
    if (cashierInn.isEmpty())
        return QString();
    // Validity is checked before the name, so a malformed INN with an empty name reports the INN,
    // not the missing name.
    if (!TCommonHelper::CheckINN(cashierInn))
        return QStringLiteral("В настройке программы указан некорректный ИНН кассира");
    if (cashierName.isEmpty())
        return QStringLiteral("В настройке программы указан ИНН кассира, но не указано имя кассира. "
                              "ИНН кассира можно использовать только совместно с именем кассира.");
    return QString();
}

bool CheckCashier(TRegisterSession &session, const TCashierInfo &cashier)
{
    const QString error = CashierSettingsError(cashier.Name, cashier.INN);
    // Short-circuits when there is no error; otherwise the result is whatever session.Refuse
    // returns.
    return error.isEmpty() || session.Refuse(error);
}
