/*
 * Builds the three property tables that the receipt dialogs edit: opening a receipt, adding a
 * goods position, and closing a receipt. Row, Text and Pick each build one field. Required,
 * ReadOnly and Lines take a field by value and return it with one more member set, so they wrap a
 * builder, as in Required(Pick(...)). Pick lists come from Numbered pairs or, through ListOf, from
 * TAppHelper filler functions. Each table is built on the first call of its accessor and then kept
 * in a function-local static.
 */
#include "receipts/ReceiptFields.h"

#include "common/AppHelper.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using TFiller = void (*)(QStringList &, QStringList &);

// Adapts a filler function that appends to two parallel lists. The list starts empty, so whatever
// the filler writes into Keys and Texts becomes the whole pick list.
TPickList ListOf(TFiller fill)
{
    TPickList list;
    fill(list.Keys, list.Texts);
    return list;
}

// Keys become decimal strings and keep the order of the entries, which is the display order. For
// example, {{1, "Да"}, {0, "Нет"}} gives Keys "1", "0". Duplicate keys are not checked.
TPickList Numbered(const QList<std::pair<int, QString>> &entries)
{
    TPickList list;
    for (const auto &[key, text] : entries) {
        list.Keys.append(QString::number(key));
        list.Texts.append(text);
    }
    return list;
}

// Every caption is shown with two leading spaces.
TPropField Row(const QString &name, const QString &caption, const QString &category, TPropKind kind,
               const QString &hint)
{
    // Only these five members are set here. MaxLength, Pick, the drop-down rows and the flags keep
    // TPropField's defaults until Text, Pick or a wrapper sets them.
    TPropField field;
    field.Name = name;
    field.Caption = u"  "_s + caption;
    field.Category = category;
    field.Kind = kind;
    field.Hint = hint;
    return field;
}

// A free-text row with an input limit. For example, 255 for the correction document number and 64
// for the buyer's document data.
TPropField Text(const QString &name, const QString &caption, const QString &category, int maxLength,
                const QString &hint)
{
    TPropField field = Row(name, caption, category, pkText, hint);
    field.MaxLength = maxLength;
    return field;
}

// The list is stored in the field as given. stepOnDoubleClick is stored unchanged for the editor
// to read.
TPropField Pick(const QString &name, const QString &caption, const QString &category, const TPickList &list,
                const QString &hint, bool stepOnDoubleClick)
{
    TPropField field = Row(name, caption, category, pkPick, hint);
    field.Pick = list;
    field.StepOnDoubleClick = stepOnDoubleClick;
    return field;
}

// The Required flag comes only from this wrapper. The word "Обязательный" in a hint does not set
// it, as the UserAttr and OrcAttr rows show.
TPropField Required(TPropField field)
{
    field.Required = true;
    return field;
}

// Used for rows the user must not edit, such as Sum, which the hint says is computed, and
// MCInfo.ProcessingMode.
TPropField ReadOnly(TPropField field)
{
    field.ReadOnly = true;
    return field;
}

// Sets how many rows the drop-down shows at once. The tax-code list gets 12, which matches its
// twelve entries. The planned-status list and the buyer document types get 15.
TPropField Lines(TPropField field, int rows)
{
    field.DropDownRows = rows;
    return field;
}

// Each field's Category must equal one of the category keys exactly. Otherwise the field refers to
// a category that is not in the table.
TPropTable MakeOpenCheckFields()
{
    TPropTable table;
    // Each category entry holds its key, a caption, a flag and a further name. The last three
    // categories are the only ones whose flag is false.
    table.Categories = {
        {u"Common"_s, u"Основные"_s, true, u"CommonPropsExpaned"_s},
        {u"CorrectionParams"_s, u"Параметры чека коррекции"_s, true, u"CorrectionParamsExpaned"_s},
        {u"ExtProps"_s, u"Дополнительно"_s, true, u"ExtPropsExpaned"_s},
        {u"CashierProps"_s, u"Кассир"_s, true, u"CashierPropsExpaned"_s},
        {u"BuyerProps"_s, u"Покупатель"_s, true, u"BuyerPropsExpaned"_s},
        {u"UserAttr"_s, u"Дополнительный реквизит пользователя"_s, false, u"UserAttrExpaned"_s},
        {u"OrcAttr"_s, u"Операционный реквизит чека"_s, false, u"OrcAttrExpaned"_s},
        {u"IndAttr"_s, u"Отраслевой реквизит чека"_s, false, u"IndAttrExpaned"_s},
    };
    // Local names for the five categories used most. The UserAttr, OrcAttr and IndAttr rows spell
    // their keys out as literals, so these must be kept identical to the entries above by hand.
    const QString common = u"Common"_s, correction = u"CorrectionParams"_s, ext = u"ExtProps"_s,
                  cashier = u"CashierProps"_s, buyer = u"BuyerProps"_s;
    // Order here is display order. The correction rows are grouped under CorrectionParams, but
    // they are listed and marked Required like every other row; nothing in this table ties them to
    // CheckKind.
    table.Fields = {
        Required(Pick(u"CheckKind"_s, u"Тип чека"_s, common, Numbered({{0, u"Кассовый чек"_s}, {1, u"Чек коррекции"_s}}),
                      u"Тип открываемого чека. Обязательный параметр."_s, true)),
        Required(Pick(u"CorrectionType"_s, u"Тип коррекции"_s, correction,
                      Numbered({{0, u"Самостоятельная операция"_s}, {1, u"Операция по предписанию"_s}}),
                      u"Тег <1173>. Тип коррекции. Обязательный параметр."_s, true)),
        Required(Row(u"CorrectionDocDate"_s, u"Дата корректируемого расчёта"_s, correction, pkDate,
                     u"Тег <1178>. Дата совершения корректируемого расчёта. Обязательный параметр."_s)),
        Required(Text(u"CorrectionDocNum"_s, u"Номер предписания"_s, correction, 255,
                      u"Тег <1179>. Номер предписания налогового органа. Обязательный параметр."_s)),
        Required(Pick(u"CalcSign"_s, u"Признак расчета"_s, common,
                      Numbered({{0, u"Приход"_s}, {1, u"Возврат прихода"_s}, {2, u"Расход"_s}, {3, u"Возврат расхода"_s}}),
                      u"Тег <1054>. Признак расчета. Обязательный параметр."_s, true)),
        Required(Pick(u"TaxSystem"_s, u"СНО"_s, common,
                      Numbered({{0, u"Общая"_s},
                                {1, u"Упрощённая (Доход)"_s},
                                {2, u"Упрощённая (Доход минус Расход)"_s},
                                {3, u"Единый налог на вменённый доход"_s},
                                {4, u"Единый сельскохозяйственный налог"_s},
                                {5, u"Патентная система налогообложения"_s}}),
                      u"Тег <1055>. Система налогообложения. Обязательный параметр."_s, true)),
        Pick(u"PrintDoc"_s, u"Печатать чек"_s, common, Numbered({{1, u"Да"_s}, {0, u"Нет"_s}}),
             u"Необязательный параметр. Если чек не печатается, должен быть указан e-mail или телефон покупателя."_s, true),
        Text(u"CashierName"_s, u"Имя кассира"_s, cashier, 256, u"Тег <1021>. Имя кассира. Необязательный параметр."_s),
        Text(u"CashierInn"_s, u"ИНН кассира"_s, cashier, 256, u"Тег <1203>. ИНН кассира. Необязательный параметр."_s),
        Text(u"Address"_s, u"Адрес расчета"_s, ext, 256, u"Тег <1009>. Адрес расчета. Необязательный параметр."_s),
        Text(u"Location"_s, u"Место расчета"_s, ext, 256, u"Тег <1187>. Место расчета. Необязательный параметр."_s),
        Text(u"SenderEmail"_s, u"E-mail отправителя"_s, ext, 256,
             u"Тег <1117>. Адрес электронной почты отправителя чека. Необязательный параметр."_s),
        Text(u"SendCheckTo"_s, u"E-mail (телефон) покупателя"_s, ext, 256,
             u"Тег <1008>. Электронная почта или телефон покупателя. Необязательный параметр. Телефон в формате: +XXXXXXXXXXX."_s),
        Text(u"AutomatNum"_s, u"Номер автомата"_s, ext, 256,
             u"Тег <1036>. Только для автоматического режима работы ККТ. Необязательный параметр."_s),
        Text(u"AdditionalProps"_s, u"Доп. реквизит чека"_s, ext, 256,
             u"Тег <1192>. Строка не более 16 символов. Необязательный параметр."_s),
        Text(u"BuyerInn"_s, u"ИНН покупателя"_s, buyer, 256,
             u"Тег <1228>. ИНН покупателя. Необязательный параметр. Может быть указан только при отсутствии других параметров покупателя."_s),
        Text(u"BuyerName"_s, u"ФИО покупателя"_s, buyer, 256,
             u"Тег <1254>. ФИО покупателя. Необязательный параметр. Недоступен, если указан ИНН покупателя."_s),
        Row(u"BuyerBirthday"_s, u"Дата рождения"_s, buyer, pkDate,
            u"Тег <1243>. Дата рождения покупателя. Необязательный параметр. Недоступен, если указан ИНН покупателя."_s),
        Pick(u"BuyerCitizenship"_s, u"Гражданство"_s, buyer, ListOf(TAppHelper::FillContryCodeList),
             u"Тег <1244>. Код страны до 3 цифровых символов. Необязательный параметр. Недоступен, если указан ИНН покупателя."_s,
             false),
        Lines(Pick(u"BuyerDocType"_s, u"Код документа"_s, buyer, ListOf(TAppHelper::FillBuyerDocTypeList),
                   u"Тег <1245>. Код документа покупателя. Необязательный параметр. Недоступен, если указан ИНН покупателя."_s,
                   false),
              15),
        Text(u"BuyerDocData"_s, u"Данные документа"_s, buyer, 64,
             u"Тег <1246>. Данные документа. Строка не более 64 символов. Необязательный параметр. Недоступен, если указан ИНН покупателя."_s),
        Text(u"BuyerAddress"_s, u"Адрес"_s, buyer, 256,
             u"Тег <1254>. Адрес покупателя. Строка не более 256 символов. Необязательный параметр. Недоступен, если указан ИНН покупателя."_s),
        Text(u"UserAttrName"_s, u"Наименование реквизита"_s, u"UserAttr"_s, 256,
             u"Тег <1085>. Строка не более 64 символов. Обязательный параметр."_s),
        Text(u"UserAttrValue"_s, u"Значение реквизита"_s, u"UserAttr"_s, 256,
             u"Тег <1086>. Строка не более 256 символов. Обязательный параметр."_s),
        Row(u"OrcAttrID"_s, u"Идентификатор"_s, u"OrcAttr"_s, pkInteger,
            u"Тег <1271>. Число в диапазоне от 0 до 255. Обязательный параметр."_s),
        Row(u"OrcAttrTime"_s, u"Дата/время операции "_s, u"OrcAttr"_s, pkDateTime,
            u"Тег <1273>. Дата/время операции. Обязательный параметр."_s),
        Text(u"OrcAttrValue"_s, u"Данные операции "_s, u"OrcAttr"_s, 256,
             u"Тег <1272>. Строка не более 64 символов. Обязательный параметр."_s),
        Row(u"IndAttrList"_s, u"Список реквизитов"_s, u"IndAttr"_s, pkCount,
            u"Тег <1261>. Список отраслевых реквизитов чека. Необязательный параметр."_s),
    };
    // Returned by value; the accessor below keeps the only copy.
    return table;
}

TPropTable MakeGoodsFields()
{
    TPropTable table;
    // Only Agent and IndAttr have their flag set to false.
    table.Categories = {
        {u"Common"_s, u"Основные"_s, true, u"CommonPropsExpaned"_s},
        {u"ExtProps"_s, u"Дополнительно"_s, true, u"ExtPropsExpaned"_s},
        {u"Marking"_s, u"Маркировка"_s, true, u"MarkingPropsExpaned"_s},
        {u"Agent"_s, u"Платежный агент"_s, false, u"AgentPropsExpaned"_s},
        {u"IndAttr"_s, u"Отраслевой реквизит предмета расчета"_s, false, u"IndAttrPropsExpaned"_s},
    };
    // Local names for four category keys; IndAttr is written as a literal below.
    const QString common = u"Common"_s, ext = u"ExtProps"_s, marking = u"Marking"_s, agent = u"Agent"_s;
    // Keys run 1 to 12 with no gap. Each caption repeats its key in parentheses, so the code stays
    // visible in the drop-down.
    const TPickList taxCodes = Numbered({{1, u"(1) НДС 20%"_s},
                                         {2, u"(2) НДС 10%"_s},
                                         {3, u"(3) НДС 20/120"_s},
                                         {4, u"(4) НДС 10/110"_s},
                                         {5, u"(5) НДС 0%"_s},
                                         {6, u"(6) НДС не облагается"_s},
                                         {7, u"(7) НДС 5%"_s},
                                         {8, u"(8) НДС 7%"_s},
                                         {9, u"(9) НДС 5/105"_s},
                                         {10, u"(10) НДС 7/107"_s},
                                         {11, u"(11) НДС 22%"_s},
                                         {12, u"(12) НДС 22/122"_s}});
    // Keys 1 to 7, with the code repeated in each caption.
    const TPickList paymentForms = Numbered({{1, u"(1) Полная предварительная оплата"_s},
                                             {2, u"(2) Частичная предварительная оплата"_s},
                                             {3, u"(3) Аванс"_s},
                                             {4, u"(4) Полная оплата"_s},
                                             {5, u"(5) Частичная оплата (с последующей оплатой в кредит)"_s},
                                             {6, u"(6) Без оплаты (с последующей оплатой в кредит)"_s},
                                             {7, u"(7) Оплата кредита"_s}});
    // Keys are not contiguous. Numbered stores 255 as the string "255", so lookups must go by key
    // and not by position.
    const TPickList plannedStatuses = Numbered({{1, u"(1) Штучный товар, реализован"_s},
                                                {2, u"(2) Мерный товар, в стадии реализации"_s},
                                                {3, u"(3) Штучный товар, возвращен"_s},
                                                {4, u"(4) Часть мерного товара, возвращена"_s},
                                                {255, u"(255) Статус товара не изменился"_s}});
    // NoYesList is defined below, outside the anonymous namespace. It is usable here because the
    // header declares it.
    table.Fields = {
        Required(Text(u"ProductName"_s, u"Наименование"_s, common, 256,
                      u"Тег <1030>. Наименование предмета расчета (товара). Обязательный параметр."_s)),
        Required(Row(u"Qty"_s, u"Количество"_s, common, pkQuantity,
                     u"Тег <1023>. Количество предмета расчета. Обязательный параметр."_s)),
        Required(Row(u"Price"_s, u"Цена"_s, common, pkCurrency,
                     u"Тег <1079>. Цена единицы предмета расчета. Обязательный параметр."_s)),
        ReadOnly(Row(u"Sum"_s, u"Стоимость"_s, common, pkCurrency,
                     u"Стоимость предмета расчета. Вычисляется автоматически."_s)),
        Pick(u"MeasureUnit"_s, u"Мера количества"_s, common, ListOf(TAppHelper::FillMeasureUnitList),
             u"Тег <2108>. Код меры количества предмета расчета. Необязательный параметр."_s, true),
        Lines(Pick(u"TaxCode"_s, u"Налоговая ставка"_s, common, taxCodes,
                   u"Тег <1199>. Код налоговой ставки. Обязательный параметр."_s, true),
              12),
        Pick(u"ProductTypeCode"_s, u"Признак предмета расчета"_s, common, ListOf(TAppHelper::FillProductTypeCodeList),
             u"Тег <1212>. Код признака предмета расчета. Необязательный параметр."_s, true),
        Pick(u"PaymentFormCode"_s, u"Способ расчета"_s, common, paymentForms,
             u"Тег <1214>. Код признака способа расчета. Необязательный параметр."_s, true),
        Pick(u"MCInfo.Exists"_s, u"Маркированный"_s, common, NoYesList(), u"Признак маркированного товара"_s, true),
        Pick(u"CountryOfOrigin"_s, u"Страна происхождения товара"_s, ext, ListOf(TAppHelper::FillContryCodeList),
             u"Тег <1230>. Цифровой код страны происхождения товара. Необязательный параметр."_s, false),
        Text(u"CustomsDeclaration"_s, u"Рег. номер таможенной декларации"_s, ext, 32,
             u"Тег <1231>. Регистрационный номер таможенной декларации (не более 32 символов). Необязательный параметр."_s),
        Text(u"AddInfo"_s, u"Доп. информация"_s, ext, 512,
             u"Дополнительная информация для пачати сразу после информации о товаре (не более 512 символов). Необязательный параметр."_s),
        Text(u"AdditionalAttribute"_s, u"Доп. реквизит предмета расчета"_s, ext, 64,
             u"Тег <1191>. Дополнительный реквизит предмета расчета (не более 64 символов). Необязательный параметр."_s),
        Row(u"ExciseAmount"_s, u"Сумма акциза"_s, ext, pkCurrency,
            u"Тег <1229>. Сумма акциза, включенная в стоимость предмета расчета. Необязательный параметр."_s),
        Pick(u"PayAgent.Present"_s, u"Признак платежного агента"_s, ext, NoYesList(), u"Признак платежного агента"_s, true),
        Pick(u"PayAgent.Code"_s, u"Вида агента"_s, agent, ListOf(TAppHelper::FillAgentCodeList),
             u"Тег <1222>. Код вида агента. Обязательный параметр."_s, true),
        Text(u"PayAgent.PayingOp"_s, u"Наименование операции "_s, agent, 256,
             u"Тег <1044>. Наименование операции банковского агента (субагента). Для видов агента = 0,1."_s),
        Text(u"PayAgent.PayingPhone"_s, u"Телефоны платежного агента"_s, agent, 256,
             u"Тег <1073>. Телефоны платежного агента. Для видов агента = 0,1,2,3. В формате: +XXXXXXXXXXX через запятую."_s),
        Text(u"PayAgent.OperatorPhone"_s, u"Телефоны оператора по приему платежей"_s, agent, 256,
             u"Тег <1074>. Телефоны оператора по приему платежей. Для видов агента = 2,3. В формате: +XXXXXXXXXXX через запятую."_s),
        Text(u"PayAgent.SupplierName"_s, u"Наименование поставщика"_s, agent, 256,
             u"Тег <1225>. Наименование поставщика. Для видов агента = 0,1,2,3."_s),
        Text(u"PayAgent.SupplierINN"_s, u"ИНН поставщика"_s, agent, 256,
             u"Тег <1226>. ИНН поставщика. Для видов агента = 0,1,2,3,4,5,6."_s),
        Text(u"PayAgent.SupplierPhone"_s, u"Телефоны поставщика"_s, agent, 256,
             u"Тег <1171>. Телефоны поставщика. Для видов агента = 0,1,2,3. В формате: +XXXXXXXXXXX через запятую."_s),
        Text(u"PayAgent.TransfName"_s, u"Наименование оператора перевода"_s, agent, 256,
             u"Тег <1026>. Наименование оператора перевода. Для видов агента = 0,1."_s),
        Text(u"PayAgent.TransfINN"_s, u"ИНН оператора перевода"_s, agent, 256,
             u"Тег <1016>. ИНН оператора перевода. Для видов агента = 0,1."_s),
        Text(u"PayAgent.TransfAddress"_s, u"Адрес оператора перевода"_s, agent, 256,
             u"Тег <1005>. Адрес оператора перевода. Для видов агента = 0,1."_s),
        Text(u"PayAgent.TransfPhone"_s, u"Телефоны оператора перевода"_s, agent, 256,
             u"Тег <1075>. Телефоны оператора перевода. Для видов агента = 0,1. В формате: +XXXXXXXXXXX через запятую."_s),
        Required(Text(u"MCInfo.MC"_s, u"Код марки"_s, marking, 255,
                      u"Тег <2000>. Проверенный ранее код маркировки. Текст, где GS1 = \"<0x1D>\". Обязательный параметр. Можно вводить со сканера ШК."_s)),
        Text(u"MCInfo.EAN"_s, u"Штриховой код формата EAN"_s, marking, 256,
             u"Штрих-код формата EAN-8 или EAN-13 (тег <1301> или <1302>). Необязательный параметр. Можно вводить со сканера ШК."_s),
        Lines(Pick(u"MCInfo.PlannedStatus"_s, u"Планируемый статус товара"_s, marking, plannedStatuses,
                   u"Тег <2003>. Код планируемого статуса товара. Обязательный параметр."_s, true),
              15),
        ReadOnly(Row(u"MCInfo.ProcessingMode"_s, u"Режим обработки кода товара"_s, marking, pkInteger,
                     u"Тег <2102>. Режим обработки кода товара. Должен быть равен 0. Обязательный параметр."_s)),
        Row(u"MCInfo.PartNumerator"_s, u"Числитель дроби"_s, marking, pkInteger,
            u"Тег <1293>. Числитель дроби (количество продаваемых частей маркированного товара). Необязательный параметр."_s),
        Row(u"MCInfo.PartDenominator"_s, u"Знаменатель дроби"_s, marking, pkInteger,
            u"Тег <1294>. Знаменатель дроби (общее количество частей в маркированном товаре). Необязательный параметр."_s),
        Row(u"IndAttrList"_s, u"Список реквизитов"_s, u"IndAttr"_s, pkCount,
            u"Тег <1260>. Список отраслевых реквизитов предмета расчета. Необязательный параметр."_s),
    };
    // Returned by value, like the other builders.
    return table;
}

// Receipt closing: five payment sums, a rounding sum and two free texts.
TPropTable MakeCloseCheckFields()
{
    TPropTable table;
    table.Categories = {
        {u"PaySums"_s, u"Суммы оплат"_s, true, u"PaySumsExpaned"_s},
        {u"RoundProps"_s, u"Округление"_s, true, u"RoundPropsExpaned"_s},
        {u"ExtParams"_s, u"Дополнительно"_s, true, u"ExtParamsExpaned"_s},
    };
    // Only the payment-sum category gets a local name; the other two keys appear once each.
    const QString sums = u"PaySums"_s;
    // One hint shared by both 512-character print texts.
    const QString textHint = u"Строка размером до 512 символов, включая служебные. Необязательный параметр."_s;
    // Every payment sum is pkCurrency and none is Required.
    table.Fields = {
        Row(u"Cash"_s, u"Наличными"_s, sums, pkCurrency, u"Тег <1031>. Сумма оплаты наличными."_s),
        Row(u"ECash"_s, u"Безналичными"_s, sums, pkCurrency, u"Тег <1081>. Сумма оплаты безналичными."_s),
        Row(u"Prepayment"_s, u"Предоплатой (зачетом аванса)"_s, sums, pkCurrency,
            u"Тег <1215>. Сумма предоплатой (зачетом аванса)."_s),
        Row(u"Credit"_s, u"Постоплатой (в кредит)"_s, sums, pkCurrency, u"Тег <1216>. Сумма постоплатой (в кредит)."_s),
        Row(u"Consideration"_s, u"Встречным предоставлением"_s, sums, pkCurrency,
            u"Тег <1217>. Сумма встречным предоставлением."_s),
        Row(u"RoundingSum"_s, u"Сумма округления"_s, u"RoundProps"_s, pkCurrency,
            u"Число копеек, вычитаемых из итоговой суммы чека. Необязательный параметр."_s),
        Text(u"AddHeadInfo"_s, u"Печатать перед телом чека"_s, u"ExtParams"_s, 512, textHint),
        Text(u"AddInfo"_s, u"Печатать после тела чека"_s, u"ExtParams"_s, 512, textHint),
    };
    // Returned by value, like the other builders.
    return table;
}

} // namespace

// Keys "0" and "1" with "Нет" first. The PrintDoc row builds its own list with "Да" first, so the
// two lists differ in order and cannot be swapped by position.
TPickList NoYesList()
{
    return Numbered({{0, u"Нет"_s}, {1, u"Да"_s}});
}

// A function-local static is built once, on first use, and C++ makes that initialisation
// thread-safe. Every later call returns a reference to the same object for the rest of the
// program.
const TPropTable &OpenCheckFields()
{
    static const TPropTable table = MakeOpenCheckFields();
    return table;
}

// Same pattern as OpenCheckFields.
const TPropTable &GoodsFields()
{
    static const TPropTable table = MakeGoodsFields();
    return table;
}

// Same pattern as OpenCheckFields.
const TPropTable &CloseCheckFields()
{
    static const TPropTable table = MakeCloseCheckFields();
    return table;
}
