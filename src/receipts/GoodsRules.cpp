/*
 * Holds the goods-position dialog's rules over a TPropertyModel of named rows. They decide which
 * rows show or lock, what follows from a user edit, what must be filled in, and how values are
 * copied between TGoodsInfo and the model. The marking flag, the planned status and the measure
 * unit together decide whether the quantity is fixed at one item and whether the fraction rows are
 * needed. AfterUserSet keeps these three consistent when one of them changes, and State reads them
 * to lock rows. The agent code decides which agent rows are editable and which ones Validate
 * requires.
 */
#include "receipts/GoodsRules.h"

#include "common/CommonHelper.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Used both as a row name and as an int flag, where 1 means marked.
const QString Marked = u"MCInfo.Exists"_s;
// State shows these rows only while the position is marked.
const QStringList MarkingRows = {u"MCInfo.MC"_s,            u"MCInfo.EAN"_s,          u"MCInfo.ProcessingMode"_s,
                                 u"MCInfo.PlannedStatus"_s, u"MCInfo.PartNumerator"_s, u"MCInfo.PartDenominator"_s};

// An empty Codes list means codes 0 through MaxCode. For example, SupplierINN is editable for
// codes 0 to 6 and PayingOp for 0 and 1, while OperatorPhone is editable only for 2 and 3.
struct TAgentRow
{
    QString Field;
    int MaxCode; // editable for codes 0..MaxCode, or exactly the listed ones
    QList<int> Codes;
};

// Which agent kinds use which rows.
const QList<TAgentRow> AgentRows = {
    {u"PayAgent.PayingOp"_s, 1, {}},       {u"PayAgent.PayingPhone"_s, 3, {}},
    {u"PayAgent.OperatorPhone"_s, -1, {2, 3}}, {u"PayAgent.SupplierName"_s, 3, {}},
    {u"PayAgent.SupplierINN"_s, 6, {}},    {u"PayAgent.SupplierPhone"_s, 3, {}},
    {u"PayAgent.TransfName"_s, 1, {}},     {u"PayAgent.TransfINN"_s, 1, {}},
    {u"PayAgent.TransfAddress"_s, 1, {}},  {u"PayAgent.TransfPhone"_s, 1, {}},
};

bool IsMarked(const TPropertyModel &model)
{
    return model.Int(Marked) == 1;
}

// Statuses 1, 3 and 255 lock a marked quantity at one item and lock its measure unit. Only 2 and 4
// can need a fraction. Any other value does neither.
bool WholeItemStatus(int plannedStatus)
{
    return plannedStatus == 1 || plannedStatus == 3 || plannedStatus == 255;
}

// A marked item sold in parts: the fraction rows are needed.
bool NeedsFraction(const TPropertyModel &model)
{
    const int status = model.Int(u"MCInfo.PlannedStatus"_s);
    return IsMarked(model) && (status == 2 || status == 4) && model.Int(u"MeasureUnit"_s) == 0;
}

void RecomputeCost(TPropertyModel &model)
{
    // Runs after Qty or Price edits, but not after Sum edits. A sum typed by hand therefore stays
    // until price or quantity changes again.
    model.SetMoney(u"Sum"_s, PositionCost(model.Money(u"Price"_s), model.Money(u"Qty"_s)));
}

void SetOneItem(TPropertyModel &model)
{
    // FromUnits(Scale) is exactly one whole unit, so this sets the quantity to 1.
    model.SetMoney(u"Qty"_s, TCurrency::FromUnits(TCurrency::Scale));
    RecomputeCost(model);
}

void ZeroFraction(TPropertyModel &model)
{
    model.SetInt(u"MCInfo.PartNumerator"_s, 0);
    model.SetInt(u"MCInfo.PartDenominator"_s, 0);
}

TCurrency Rounded(TCurrency value, int digits)
{
    return TCurrency::FromDouble(TCommonHelper::ClassicRound(value.ToDouble(), digits));
}

} // namespace

TCurrency PositionCost(TCurrency price, TCurrency qty)
{
    // Price 19.99 times quantity 0.333 is 6.65667, which is stored as 6.66. The product is
    // computed in double before rounding.
    return TCurrency::FromDouble(TCommonHelper::ClassicRound(price.ToDouble() * qty.ToDouble(), 2));
}

QString MarkingCodeText(const QString &code)
{
    QString text = code;
    // Each 0x1D byte in the code becomes the six visible characters <0x1D>, so a code with
    // separators can be read in a text row.
    return text.replace(QChar(0x1D), u"<0x1D>"_s);
}

TRowState TGoodsRules::State(const TPropertyModel &model, const QString &field) const
{
    // The base rules give the starting state; only visibility and locks are overridden below.
    TRowState state = TPropertyRules::State(model, field);
    const bool marked = IsMarked(model);
    const bool wholeItem = WholeItemStatus(model.Int(u"MCInfo.PlannedStatus"_s));
    if (MarkingRows.contains(field))
        state.Visible = marked;
    // Every agent row except the Present switch itself is hidden unless Present is 1.
    if (field.startsWith(u"PayAgent.") && field != u"PayAgent.Present")
        state.Visible = model.Int(u"PayAgent.Present"_s) == 1;

    // A marked item sold by the piece (unit 0) keeps its quantity locked even with status 2 or 4.
    // In that case the part sold is given by the fraction, not by the quantity.
    if (field == u"Qty") {
        state.Locked = marked && (wholeItem || model.Int(u"MeasureUnit"_s) == 0);
    } else if (field == u"MeasureUnit") {
        state.Locked = marked && wholeItem;
    } else if (field == u"MCInfo.PartNumerator" || field == u"MCInfo.PartDenominator") {
        // The fraction rows are unlocked and shown red only when NeedsFraction holds. Otherwise
        // they are locked.
        state.Locked = !NeedsFraction(model);
        state.Red = !state.Locked;
    } else {
        // Only rows listed in AgentRows change here. A row that is not editable is both locked and
        // hidden. With code 4, PayingOp is locked and hidden while SupplierINN stays editable. A
        // negative code locks every row that uses a range.
        const int code = model.Int(u"PayAgent.Code"_s);
        for (const TAgentRow &row : AgentRows)
            if (row.Field == field) {
                const bool editable = row.Codes.isEmpty() ? code >= 0 && code <= row.MaxCode : row.Codes.contains(code);
                state.Locked = state.HideText = !editable;
            }
    }
    return state;
}

void TGoodsRules::AfterUserSet(TPropertyModel &model, const QString &field)
{
    if (field == u"Qty") {
        // A quantity of 1.23456 is stored as 1.235; with price 10.00 the sum then becomes 12.35.
        model.SetMoney(field, Rounded(model.Money(field), 3));
        RecomputeCost(model);
    } else if (field == u"Price") {
        model.SetMoney(field, Rounded(model.Money(field), 2));
        RecomputeCost(model);
    } else if (field == u"Sum") {
        // Editing the sum only rounds it; price and quantity are not derived back from it.
        model.SetMoney(field, Rounded(model.Money(field), 2));
    } else if (field == u"ProductTypeCode") {
        // The product type alone sets or clears the marking flag. Becoming marked also opens the
        // Marking group.
        const bool marked = IsMarkedType(model.Int(field));
        model.SetInt(Marked, marked ? 1 : 0);
        if (marked)
            model.SetExpanded(u"Marking"_s, true);
    } else if (field == Marked) {
        // Turning marking on sets the state that State's locks expect. A type that is not a marked
        // type is set to 33, the status to 1, the quantity to one, the unit to 0, and the fraction
        // to zero.
        if (IsMarked(model)) {
            model.SetExpanded(u"Marking"_s, true);
            if (!IsMarkedType(model.Int(u"ProductTypeCode"_s)))
                model.SetInt(u"ProductTypeCode"_s, 33);
            model.SetInt(u"MCInfo.PlannedStatus"_s, 1);
            SetOneItem(model);
            model.SetInt(u"MeasureUnit"_s, 0);
            ZeroFraction(model);
        } else if (IsMarkedType(model.Int(u"ProductTypeCode"_s))) {
            model.SetInt(u"ProductTypeCode"_s, 1);
        }
    } else if (field == u"MeasureUnit" && IsMarked(model)) {
        // A fraction applies only to unit 0. Another unit clears it, and returning to 0 resets the
        // quantity to one item.
        if (model.Int(field) != 0)
            ZeroFraction(model);
        else
            SetOneItem(model);
    } else if (field == u"MCInfo.PlannedStatus" && WholeItemStatus(model.Int(field))) {
        // Applies whether or not the item is marked, and resets the quantity, unit and fraction
        // just as turning marking on does.
        SetOneItem(model);
        model.SetInt(u"MeasureUnit"_s, 0);
        ZeroFraction(model);
    } else if (field == u"PayAgent.Present" && model.Int(field) == 1) {
        // Only switching the agent on opens its group. Switching it off leaves the group as it is.
        model.SetExpanded(u"Agent"_s, true);
    }
}

void TGoodsRules::LoadFromInfo(TPropertyModel &model, const TGoodsInfo &info)
{
    // Clearing first leaves only the rows set below.
    model.Clear();
    model.SetValue(u"ProductName"_s, info.ProductName);
    model.SetMoney(u"Qty"_s, info.Qty);
    model.SetMoney(u"Price"_s, info.Price);
    model.SetMoney(u"Sum"_s, info.Sum);
    model.SetInt(u"TaxCode"_s, info.TaxCode);
    model.SetInt(u"PaymentFormCode"_s, info.PaymentFormCode);
    model.SetInt(u"ProductTypeCode"_s, info.ProductTypeCode);
    model.SetValue(u"CountryOfOrigin"_s, info.CountryOfOrigin);
    model.SetValue(u"CustomsDeclaration"_s, info.CustomsDeclaration);
    model.SetMoney(u"ExciseAmount"_s, info.ExciseAmount);
    model.SetValue(u"AddInfo"_s, info.AddInfo);
    model.SetInt(u"MeasureUnit"_s, info.MeasureUnit);
    model.SetValue(u"AdditionalAttribute"_s, info.AdditionalAttribute);
    model.SetInt(u"PayAgent.Present"_s, info.PayAgentPresent ? 1 : 0);
    const TPayAgent &agent = info.PayAgent;
    model.SetInt(u"PayAgent.Code"_s, agent.Code);
    model.SetValue(u"PayAgent.PayingOp"_s, agent.PayingOp);
    model.SetValue(u"PayAgent.PayingPhone"_s, agent.PayingPhone);
    model.SetValue(u"PayAgent.TransfName"_s, agent.TransfName);
    model.SetValue(u"PayAgent.TransfINN"_s, agent.TransfINN);
    model.SetValue(u"PayAgent.TransfAddress"_s, agent.TransfAddress);
    model.SetValue(u"PayAgent.TransfPhone"_s, agent.TransfPhone);
    model.SetValue(u"PayAgent.OperatorPhone"_s, agent.OperatorPhone);
    model.SetValue(u"PayAgent.SupplierPhone"_s, agent.SupplierPhone);
    model.SetValue(u"PayAgent.SupplierINN"_s, agent.SupplierINN);
    model.SetValue(u"PayAgent.SupplierName"_s, agent.SupplierName);
    model.SetInt(Marked, info.MCInfoExists ? 1 : 0);
    model.SetValue(u"MCInfo.MC"_s, info.MCInfo.MC);
    model.SetValue(u"MCInfo.EAN"_s, info.MCInfo.EAN);
    model.SetInt(u"MCInfo.ProcessingMode"_s, info.MCInfo.ProcessingMode);
    model.SetInt(u"MCInfo.PlannedStatus"_s, info.MCInfo.PlannedStatus);
    model.SetInt(u"MCInfo.PartNumerator"_s, info.MCInfo.PartNumerator);
    model.SetInt(u"MCInfo.PartDenominator"_s, info.MCInfo.PartDenominator);
    // The model holds only the count of industry attributes. The list itself comes back through
    // SaveToInfo's industry argument.
    model.SetInt(u"IndAttrList"_s, int(info.IndustryAttributes.size()));
}

std::optional<TPropError> TGoodsRules::Validate(const TPropertyModel &model)
{
    const QString common = u"Common"_s, marking = u"Marking"_s, agent = u"Agent"_s;
    // Values are trimmed, so a name made only of spaces counts as empty.
    auto text = [&](const QString &field) { return model.Value(field).trimmed(); };
    if (text(u"ProductName"_s).isEmpty())
        return TPropError{common, u"ProductName"_s, u"Не указано наименование товара"_s};
    // A zero or negative quantity is refused, and the same holds for the price below.
    if (model.Money(u"Qty"_s) <= TCurrency())
        return TPropError{common, u"Qty"_s, u"Не указано количество"_s};
    if (model.Money(u"Price"_s) <= TCurrency())
        return TPropError{common, u"Price"_s, u"Не указана цена"_s};
    // Checks run in order and the first failure is returned, naming its group and row.
    if (IsMarked(model)) {
        if (text(u"MCInfo.MC"_s).isEmpty())
            return TPropError{marking, u"MCInfo.MC"_s, u"Не указан код марки"_s};
        if (NeedsFraction(model)) {
            const int numerator = model.Int(u"MCInfo.PartNumerator"_s);
            const int denominator = model.Int(u"MCInfo.PartDenominator"_s);
            if (numerator <= 0)
                return TPropError{marking, u"MCInfo.PartNumerator"_s, u"Числитель дроби должен быть больше 0"_s};
            if (denominator <= 0)
                return TPropError{marking, u"MCInfo.PartDenominator"_s, u"Знаменатель дроби должен быть больше 0"_s};
            // With 3/2 the numerator exceeds the denominator and is refused; 2/2 passes.
            if (numerator > denominator)
                return TPropError{marking, u"MCInfo.PartNumerator"_s,
                                  u"Числитель дроби не может быть больше знаменателя"_s};
        }
    }
    // Agent rows are checked only while the agent is present. Their values are otherwise ignored.
    if (model.Int(u"PayAgent.Present"_s) != 1)
        return std::nullopt;
    const int code = model.Int(u"PayAgent.Code"_s);
    struct TCheck
    {
        bool Applies;
        QString Field;
        bool InnCheck; // else: must not be empty
        QString Message;
    };
    // Codes 0 and 1 form one group and codes 2 and 3 another. Any other code is checked only for
    // the supplier INN.
    const bool bank = code == 0 || code == 1, payment = code == 2 || code == 3;
    // SupplierINN appears twice, the emptiness check first. An empty INN therefore gets the "not
    // specified" message, not the "incorrect" one.
    const QList<TCheck> checks = {
        {true, u"PayAgent.SupplierINN"_s, false, u"В параметрах платежного агента не указан ИНН поставщика"_s},
        {true, u"PayAgent.SupplierINN"_s, true, u"В параметрах платежного агента указан некорректный ИНН поставщика"_s},
        {bank, u"PayAgent.TransfINN"_s, false, u"В параметрах платежного агента не указан ИНН оператора перевода"_s},
        {bank, u"PayAgent.TransfINN"_s, true,
         u"В параметрах платежного агента указан некорректный ИНН оператора перевода"_s},
        {bank, u"PayAgent.PayingOp"_s, false, u"В параметрах платежного агента не указано наименование операции"_s},
        {bank, u"PayAgent.PayingPhone"_s, false, u"Не указаны телефоны платежного агента"_s},
        {bank, u"PayAgent.TransfName"_s, false,
         u"В параметрах платежного агента не указано наименование оператора перевода"_s},
        {bank, u"PayAgent.TransfAddress"_s, false, u"В параметрах платежного агента не указан адрес оператора перевода"_s},
        {payment, u"PayAgent.PayingPhone"_s, false, u"Не указаны телефоны платежного агента"_s},
        {payment, u"PayAgent.OperatorPhone"_s, false,
         u"В параметрах платежного агента не указаны телефоны оператора по приему платежей"_s},
        {payment, u"PayAgent.SupplierName"_s, false, u"В параметрах платежного агента не указано наименование поставщика"_s},
        {payment, u"PayAgent.SupplierPhone"_s, false, u"В параметрах платежного агента не указаны телефоны поставщика"_s},
    };
    for (const TCheck &check : checks) {
        if (!check.Applies)
            continue;
        const QString value = text(check.Field);
        // An INN entry is judged by TCommonHelper::CheckINN on the trimmed text. Every other entry
        // must only be non-empty.
        if (check.InnCheck ? !TCommonHelper::CheckINN(value) : value.isEmpty())
            return TPropError{agent, check.Field, check.Message};
    }
    return std::nullopt;
}

TGoodsInfo TGoodsRules::SaveToInfo(const TPropertyModel &model, const QList<TIndustryAttribute> &industry)
{
    TGoodsInfo info;
    info.ProductName = model.Value(u"ProductName"_s);
    // On save the quantity is rounded to 4 digits, while a user edit rounds it to 3.
    info.Qty = Rounded(model.Money(u"Qty"_s), 4);
    info.Price = model.Money(u"Price"_s);
    info.Sum = model.Money(u"Sum"_s);
    info.TaxCode = model.Int(u"TaxCode"_s);
    info.PaymentFormCode = model.Int(u"PaymentFormCode"_s);
    info.ProductTypeCode = model.Int(u"ProductTypeCode"_s);
    info.CountryOfOrigin = model.Value(u"CountryOfOrigin"_s);
    info.CustomsDeclaration = model.Value(u"CustomsDeclaration"_s);
    info.ExciseAmount = model.Money(u"ExciseAmount"_s);
    info.AddInfo = model.Value(u"AddInfo"_s);
    info.MeasureUnit = model.Int(u"MeasureUnit"_s);
    info.AdditionalAttribute = model.Value(u"AdditionalAttribute"_s);
    info.PayAgentPresent = model.Int(u"PayAgent.Present"_s) == 1;
    TPayAgent &agent = info.PayAgent;
    agent.Code = model.Int(u"PayAgent.Code"_s);
    agent.PayingOp = model.Value(u"PayAgent.PayingOp"_s);
    agent.PayingPhone = model.Value(u"PayAgent.PayingPhone"_s);
    agent.TransfName = model.Value(u"PayAgent.TransfName"_s);
    agent.TransfINN = model.Value(u"PayAgent.TransfINN"_s);
    agent.TransfAddress = model.Value(u"PayAgent.TransfAddress"_s);
    agent.TransfPhone = model.Value(u"PayAgent.TransfPhone"_s);
    agent.OperatorPhone = model.Value(u"PayAgent.OperatorPhone"_s);
    agent.SupplierPhone = model.Value(u"PayAgent.SupplierPhone"_s);
    agent.SupplierINN = model.Value(u"PayAgent.SupplierINN"_s);
    agent.SupplierName = model.Value(u"PayAgent.SupplierName"_s);
    info.MCInfoExists = IsMarked(model);
    info.MCInfo.MC = model.Value(u"MCInfo.MC"_s);
    info.MCInfo.EAN = model.Value(u"MCInfo.EAN"_s);
    info.MCInfo.ProcessingMode = model.Int(u"MCInfo.ProcessingMode"_s);
    info.MCInfo.PlannedStatus = model.Int(u"MCInfo.PlannedStatus"_s);
    info.MCInfo.PartNumerator = model.Int(u"MCInfo.PartNumerator"_s);
    info.MCInfo.PartDenominator = model.Int(u"MCInfo.PartDenominator"_s);
    info.IndustryAttributes = industry;
    return info;
}

// A new position starts with status 1, a whole-item status. Once marked, its quantity is therefore
// locked at one item.
TGoodsInfo TGoodsRules::DefaultInfo()
{
    TGoodsInfo info;
    info.ProductName = u"Тестовый товар"_s;
    info.TaxCode = 6;
    info.PaymentFormCode = 4;
    info.ProductTypeCode = 1;
    info.MCInfo.PlannedStatus = 1;
    return info;
}

// Returns false and changes nothing for an unmarked position; otherwise it opens the Marking
// group.
bool TGoodsRules::TakeScannedCode(TPropertyModel &model, const QString &code)
{
    if (!IsMarked(model))
        return false;
    model.SetExpanded(u"Marking"_s, true);
    const QString text = MarkingCodeText(code);
    // A code goes into the EAN row only while that row is selected. Otherwise it fills the marking
    // code row and selects it.
    if (model.Selected() == u"MCInfo.EAN") {
        model.SetValue(u"MCInfo.EAN"_s, text);
    } else {
        model.SetValue(u"MCInfo.MC"_s, text);
        model.Select(u"MCInfo.MC"_s);
    }
    return true;
}
