/*
 * Builds the Russian text blocks that the receipt page shows in its memo and that the test run
 * writes to its log. It also builds the VAT-rate firmware refusal and the repeat-print error line.
 * Every QStringList it returns is either empty or starts with an empty string, so consecutive
 * blocks appear separated by a blank line. A rate whose tax code is listed in FirmwareNeeds is
 * refused while the register's firmware date is earlier than that group's release date. NeedOf is
 * shared by the query and the refusal, so both judge by the same table.
 */
#include "receipts/ReceiptTexts.h"

#include "receipts/PropertyModel.h"

using namespace Qt::Literals::StringLiterals;

namespace ReceiptTexts {

namespace {

// Receipt times are shown to the minute; the log stamp in LogTime adds seconds.
QString DateTimeText(TDateTime value)
{
    return value.ToQDateTime().toString(u"dd.MM.yyyy HH:mm"_s);
}

QString LogTime(const QDateTime &now)
{
    return now.toString(u"dd.MM.yyyy HH:mm:ss"_s);
}

// One group of tax codes that share a minimum firmware release date; Rates is the readable name
// put into the refusal text.
struct TFirmwareNeed
{
    QList<int> TaxCodes;
    QDate Released;
    QString Rates;
};

const QList<TFirmwareNeed> FirmwareNeeds = {
    {{7, 8, 9, 10}, QDate(2024, 12, 11), u"НДС 5%,7%"_s},
    {{11, 12}, QDate(2025, 11, 20), u"НДС 22%"_s},
};

// The first group listing the code wins. The pointer refers into the file-level constant list, so
// it stays valid for the whole run. A code in no group gives nullptr.
const TFirmwareNeed *NeedOf(int taxCode)
{
    for (const TFirmwareNeed &need : FirmwareNeeds)
        if (need.TaxCodes.contains(taxCode))
            return &need;
    return nullptr;
}

} // namespace

QStringList Opened(const QString &checkID, int shiftNum, int returnedCheckNum)
{
    // The number shown is returnedCheckNum plus one: a returned 41 is printed as 42.
    return {QString(),
            u"Чек успешно открыт"_s,
            QString(),
            u"ID чека     :  "_s + checkID,
            u"Номер смены :  "_s + QString::number(shiftNum),
            u"Номер чека  :  "_s + QString::number(returnedCheckNum + 1)};
}

QStringList Added(const TSaleInfo &sale)
{
    return {QString(),
            u"Покупка добавлена"_s,
            QString(),
            u"Номер смены    :  "_s + QString::number(sale.ShiftNum),
            u"Номер чека     :  "_s + QString::number(sale.CheckNum),
            u"Номер покупки  :  "_s + QString::number(sale.GoodsNum),
            u"Сумма налога   :  "_s + FormatMoney(sale.TaxSum),
            u"Сумма покупки  :  "_s + FormatMoney(sale.GoodsSum),
            u"Сумма чека     :  "_s + FormatMoney(sale.CheckSum)};
}

QStringList Closed(int shiftNum, int checkNum, const TFiscalDocInfo &doc, TCurrency change,
                   const QString &documentText)
{
    QStringList lines = {QString(),
                         u"Чек закрыт"_s,
                         QString(),
                         u"Номер смены :  "_s + QString::number(shiftNum),
                         u"Номер чека  :  "_s + QString::number(checkNum),
                         u"Номер ФД    :  "_s + QString::number(doc.Number),
                         u"Подпись     :  "_s + doc.Sign,
                         u"Дата/время  :  "_s + DateTimeText(doc.DateTime),
                         u"URL         :  "_s + doc.Url,
                         u"Сумма сдачи :  "_s + FormatMoney(change)};
    // The read-back document goes after one more blank line; with an empty text the block ends at
    // the change line.
    if (!documentText.isEmpty())
        lines << QString() << documentText;
    return lines;
}

QStringList Status(const QString &checkID, const TClosedCheckInfo &info)
{
    QStringList lines = {QString(), u"ID чека     :  "_s + checkID, QString()};
    const QString state = u"Состояние   :  "_s;
    // Only code 3 brings the registration details. Code 0 replaces the state line with a not-found
    // message, and any unlisted code is shown raw, e.g. 7 as "Состояние   :  (7) Неизвестно".
    switch (info.StatusCode) {
    case 0:
        lines << u"Чек с указанным идентификатором не найден"_s;
        break;
    case 1:
        lines << state + u"Чек открыт"_s;
        break;
    case 2:
        lines << state + u"Чек сброшен"_s;
        break;
    case 3:
        lines << state + u"Чек закрыт (зарегистрирован)"_s << u"Номер смены :  "_s + QString::number(info.ShiftNum)
              << u"Номер чека  :  "_s + QString::number(info.CheckNum)
              << u"Номер ФД    :  "_s + QString::number(info.FiscalDocNum) << u"Подпись     :  "_s + info.FiscalSign
              << u"Дата/время  :  "_s + DateTimeText(info.DateTime) << u"URL         :  "_s + info.CheckUrl
              << u"Сумма чека  :  "_s + FormatMoney(info.CheckSum)
              << u"Сумма сдачи :  "_s + FormatMoney(info.ChangeSum);
        break;
    default:
        lines << state + u"("_s + QString::number(info.StatusCode) + u") Неизвестно"_s;
    }
    return lines;
}

QStringList TestCheckDone(const QDateTime &now, int shiftNum, int checkNum)
{
    return {QString(), u"Чек закрыт"_s, u"Дата/время  :  "_s + LogTime(now),
            u"Номер смены :  "_s + QString::number(shiftNum), u"Номер чека  :  "_s + QString::number(checkNum)};
}

QStringList TestCheckFailed(const QDateTime &now, int errorCode, const QString &errorText)
{
    return {QString(), u"Чек не закрыт"_s, u"Дата/время  :  "_s + LogTime(now),
            u"Ошибка      :  "_s + QString::number(errorCode) + u" "_s + errorText};
}

QString TestChecksLeft(int count)
{
    return u"Осталось чеков :  "_s + QString::number(count);
}

bool VatRateNeedsFirmwareCheck(int taxCode)
{
    return NeedOf(taxCode) != nullptr;
}

QStringList VatRateRefusal(int taxCode, TDateTime programDate)
{
    const TFirmwareNeed *need = NeedOf(taxCode);
    // A firmware date equal to the release date passes; only strictly earlier dates are refused,
    // and codes outside every group never are.
    if (!need || programDate >= TDateTime::FromDate(need->Released))
        return {};
    return {QString(), u"Для работы с "_s + need->Rates + u" необходимо обновить ПО ККТ."_s,
            u"Дата выпуска ПО ККТ должна быть "_s + need->Released.toString(u"dd.MM.yyyy"_s) + u" или выше."_s,
            QString()};
}

QString RepeatPrintError(int errorCode, const QString &errorMessage)
{
    // Only the first occurrence of the suffix is cut: code 5 with "Ошибка (повторите чек)" gives
    // "(5) Ошибка".
    QString line = u"("_s + QString::number(errorCode) + u") "_s + errorMessage;
    const QString suffix = u" (повторите чек)"_s;
    const qsizetype at = line.indexOf(suffix);
    if (at >= 0)
        line.remove(at, suffix.size());
    return line;
}

} // namespace ReceiptTexts
