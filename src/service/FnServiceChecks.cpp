/*
 * Decides whether the fiscal drive may be closed, and words the message once it is. CloseFnRefusal
 * tests its rules in a fixed order and returns the first that fails, so the user sees one reason
 * at a time; an empty Text lets closing go on.
 */
#include "service/FnServiceChecks.h"

#include "common/CommonHelper.h"
#include "session/InfoLayout.h"

using namespace Qt::Literals::StringLiterals;

TFnServiceChecks::TRefusal TFnServiceChecks::CloseFnRefusal(const TStatusInfo &status, const QString &cashierName,
                                                             const QString &cashierInn)
{
    const TFNInfo &fn = status.FNInfo;
    // The drive's state is checked first; the refusal names the current state.
    if (fn.Status != fsFiscalMode)
        return {u"Данная операция возможна только если ФН ККТ\r\nнаходится в состоянии \"Фискальный режим\"\r\n\r\n"
                u"Текущее состояние ФН:  \r\n\r\n"_s
                + TInfoLayout::FNStatusName(fn.Status)};
    if (status.ShiftInfo.IsOpen)
        return {u"На ККТ открыта кассовая смена. Необходимо закрыть смену."_s};
    if (fn.UnsignedDocs_Qty > 0)
        return {u"На ККТ присутствуют неотправленные документы\r\n\r\nКоличество неотправленных документов: "_s +
                QString::number(fn.UnsignedDocs_Qty)};
    if (fn.UnsignedNotifications_Qty > 0)
        return {u"На ККТ присутствуют неотправленные уведомления о выбытии маркированного товара\r\n\r\n"
                u"Количество неотправленных уведомлений: "_s +
                QString::number(fn.UnsignedNotifications_Qty)};
    // Name without INN, then name with a bad INN, then INN without name; each refusal sets Field
    // to the input to fix. An INN without a name is refused for the missing name whether or not
    // the INN itself is valid.
    if (!cashierName.isEmpty() && cashierInn.isEmpty())
        return {u"Не указан ИНН кассира"_s, fCashierInn};
    if (!cashierName.isEmpty() && !TCommonHelper::CheckINN(cashierInn))
        return {u"Указан некорректный ИНН кассира"_s, fCashierInn};
    if (cashierName.isEmpty() && !cashierInn.isEmpty())
        return {u"Не указано имя кассира"_s, fCashierName};
    return {};
}

QString TFnServiceChecks::CloseFnResult(const TFiscalDocInfo &report)
{
    QString text = u"Фискальный накопитель закрыт."_s;
    // A report number of zero or less adds no report line, and the fiscal sign is shown only
    // together with a number.
    if (report.Number > 0) {
        text += u"\r\n\r\nОтчет о закрытии ФН: ФД № "_s + QString::number(report.Number);
        if (!report.Sign.isEmpty())
            text += u", ФП "_s + report.Sign;
    }
    return text;
}
