/*
 * Builds the field rules and the memo lines for the marking-code check dialog. The fixed code
 * lists are tables of TChoice, and TextOf turns a result code into its text, with "Unknown" for
 * any code not in the table. FnBlock shows the fiscal drive's check result. OnlineHeading and then
 * OnlineBlock show the marking system's result. DecisionLine adds the final verdict. Each block is
 * a QStringList of ready lines that the caller joins into the memo.
 */
#include "receipts/MarkCheck.h"

#include "common/AppHelper.h"

using namespace Qt::Literals::StringLiterals;

namespace MarkCheck {

namespace {

// Linear search in which the first entry with the code wins. A code not listed, such as 7 for
// CheckResultText, falls through to "Unknown".
QString TextOf(const QList<TChoice> &texts, int code)
{
    for (const TChoice &choice : texts)
        if (choice.Code == code)
            return choice.Text;
    return u"Unknown"_s;
}

// Alignment comes from the callers, which pad each label with trailing spaces before it gets here.
QString ValueLine(const QString &label, const QString &value)
{
    return label + u":  "_s + value;
}

// Writes the code ahead of its text, e.g. 2 and "Короткий…" become "2, Короткий…", so the raw
// number stays visible when the text is "Unknown".
QString Coded(int code, const QString &text)
{
    return QString::number(code) + u", "_s + text;
}

// True for 2 and 4, the two measured-goods statuses in PlannedStatuses. These are the only
// statuses under which a fraction of a unit can be given.
bool AllowsPart(int plannedStatus)
{
    return plannedStatus == 2 || plannedStatus == 4;
}

} // namespace

QList<TChoice> PlannedStatuses()
{
    return {{1, u"(1) Штучный товар, реализован"_s},
            {2, u"(2) Мерный товар, в стадии реализации"_s},
            {3, u"(3) Штучный товар, возвращен"_s},
            {4, u"(4) Часть мерного товара, возвращена"_s},
            {255, u"(255) Статус товара не изменился"_s}};
}

QList<TChoice> MeasureUnits()
{
    QStringList keys, texts;
    // Expects texts to have at least as many entries as keys, since texts is indexed by the key's
    // position. A key that is not a number becomes code 0 through toInt.
    TAppHelper::FillMeasureUnitList(keys, texts);
    QList<TChoice> units;
    for (qsizetype i = 0; i < keys.size(); ++i)
        units.append({keys[i].toInt(), texts[i]});
    return units;
}

// Examples: status 2 with unit 0 gives an editable unit, a greyed quantity and an editable
// fraction. Status 1 with unit 0 leaves every flag false. Any non-zero unit makes the quantity
// editable, whatever the status.
TFieldRule FieldRule(int plannedStatus, int measureUnit)
{
    TFieldRule rule;
    rule.MeasureUnitEditable = AllowsPart(plannedStatus);
    if (measureUnit != 0) {
        rule.QtyEditable = true;
    } else if (AllowsPart(plannedStatus)) {
        rule.QtyTextGreyed = true;
        rule.PartEditable = true;
    }
    return rule;
}

QString CheckResultText(int code)
{
    return TextOf({{0, u"КМ проверен в ФН"_s},
                   {1, u"КМ данного типа не подлежит проверке в ФН"_s},
                   {2, u"ФН не содержит ключи для проверки данного КМ"_s},
                   {3, u"Проверка невозможна из-за отсутствия идентификаторов применения GS1 91 и/или 92"_s},
                   {4, u"Проверка невозможна по иной причине"_s}},
                  code);
}

QString McTypeText(int code)
{
    return TextOf({{0, u"Тип кода маркировки не идентифицирован"_s},
                   {1, u"Короткий код маркировки"_s},
                   {2, u"Код маркировки с кодом проверки 88 символов, подлежащим проверке в ФН"_s},
                   {3, u"Код маркировки с кодом проверки 44 символа, не подлежащим проверке в ФН"_s},
                   {4, u"Код маркировки с кодом проверки 44 символа, подлежащим проверке в ФН"_s},
                   {5, u"Код маркировки с кодом проверки 4 символа, не подлежащим проверке в ФН"_s}},
                  code);
}

QString ProcessingResultText(int code)
{
    return TextOf({{0, u"Запрос имеет корректный формат, в том числе корректный формат кода маркировки"_s},
                   {1, u"Запрос имеет некорректный формат"_s},
                   {2, u"Код маркировки имеет некорректный формат (не распознан)"_s}},
                  code);
}

QString PlannedStatusCheckText(int code)
{
    return TextOf({{1, u"Планируемый статус товара корректен"_s},
                   {2, u"Планируемый статус товара некорректен"_s},
                   {3, u"Оборот товара приостановлен"_s}},
                  code);
}

QStringList FnBlock(const TMarkingCodeOfflineCheckResult &result)
{
    QStringList lines{QString(), u"Проверка марки в ФН:"_s, u"--------------------"_s,
                      ValueLine(u"Код результата проверки "_s, Coded(result.CheckResult,
                                                                         CheckResultText(result.CheckResult)))};
    // The verdict and tag 2004 are shown only when the drive actually checked the code (result 0).
    // For every other result code only the reason line appears.
    if (result.CheckResult == 0) {
        lines << ValueLine(u"Результат проверки      "_s, result.MCIsValid ? u"Положительный"_s : u"Отрицательный "_s)
              << ValueLine(u"Значение тега 2004      "_s, QString::number(result.Result2004));
    }
    // A negative MCType is treated as "no type reported" and gives no line.
    if (result.MCType >= 0)
        lines << ValueLine(u"Код типа КМ             "_s, Coded(result.MCType, McTypeText(result.MCType)));
    if (!result.MCGoodsID.isEmpty())
        lines << ValueLine(u"Идентификатор товара    "_s, result.MCGoodsID);
    lines << ValueLine(u"ККТ в Offline режиме    "_s, result.IsOfflineMode ? u"Да"_s : u"Нет"_s);
    return lines;
}

// Gives the same three opening lines as FnBlock (blank, title, underline), so the two blocks look
// alike in the memo.
QStringList OnlineHeading()
{
    return {QString(), u"Проверка марки в ИСМ:"_s, u"--------------------"_s};
}

QStringList OnlineBlock(const TMarkingCodeOnlineCheckResult &result)
{
    // The completion line uses the marking system's own description, not a local table.
    QStringList lines{ValueLine(u"Код завершения проверки в ИСМ      "_s, Coded(result.Result, result.Description))};
    // A non-zero completion code means none of the optional tags below are shown, even if their
    // Exists flags are set.
    if (result.Result != 0)
        return lines;
    // Each optional tag is added only when its Exists flag is set, so a tag whose flag is not set
    // never shows up as a misleading 0 or empty value.
    if (result.ProcessingResultExists)
        lines << ValueLine(u"Код обработки запроса (2105)       "_s,
                           Coded(result.ProcessingResult, ProcessingResultText(result.ProcessingResult)));
    if (result.MCCheckResultExists)
        lines << ValueLine(u"Результат проверки КП КМ (2005)    "_s,
                           result.MCCheckResult ? u"Положительный"_s : u"Отрицательный"_s);
    // This label is split over two lines to keep it within the width of the other labels.
    if (result.PlannedStatusCheckResultExists)
        lines << u"Результат проверки планируемого"_s
              << ValueLine(u"статуса товара (2109)              "_s,
                           Coded(result.PlannedStatusCheckResult,
                                 PlannedStatusCheckText(result.PlannedStatusCheckResult)));
    if (result.MCCheckResultRawExists)
        lines << ValueLine(u"Итоговый результат проверки (2106) "_s, QString::number(result.MCCheckResultRaw));
    if (result.CorrectedMCTypeExists)
        lines << ValueLine(u"Код типа КМ (2100)                 "_s, QString::number(result.CorrectedMCType));
    if (result.CorrectedMCGoodsIDExists)
        lines << ValueLine(u"Идентификатор товара в КМ (2101)   "_s, result.CorrectedMCGoodsID);
    if (result.CorrectedProcessingModeExists)
        lines << ValueLine(u"Режим обработки КМ (2102)          "_s, QString::number(result.CorrectedProcessingMode));
    return lines;
}

QString DecisionLine(bool accepted)
{
    return accepted ? u"Реализация марки подтверждена"_s : u"Реализация марки отклонена"_s;
}

} // namespace MarkCheck
