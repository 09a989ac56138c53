/*
 * Links the receipt-opening dialog's rows to a TOpenCheckInfo record. The record's single
 * CheckType becomes the two rows CheckKind and CalcSign through the CheckTypes table, and both
 * rows are joined back into CheckType on save. The normal order is LoadFromInfo, then user edits
 * through the model, each of which calls AfterUserSet, then Validate, and SaveToInfo only when
 * Validate returns nothing. State and SaveToInfo share the BuyerDetails list, which sets the rule
 * that the buyer is given either by INN or by the other details.
 */
#include "receipts/OpenCheckRules.h"

#include "common/CommonHelper.h"

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// CheckType -> (kind, sign). Corrections 5 and 6 pair with signs 2 and 1.
constexpr std::array<TCheckKindSign, 8> CheckTypes = {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 2}, {1, 1}, {1, 3}}};

// The buyer rows that exclude BuyerInn. State locks all of them at once, and SaveToInfo ignores
// all of them once an INN is given.
const QStringList BuyerDetails = {u"BuyerName"_s,        u"BuyerBirthday"_s, u"BuyerCitizenship"_s,
                                  u"BuyerDocType"_s,     u"BuyerDocData"_s,  u"BuyerAddress"_s};

bool AnyBuyerDetail(const TPropertyModel &model)
{
    for (const QString &field : BuyerDetails)
        if (!model.IsEmpty(field))
            return true;
    return false;
}

} // namespace

// Example: 5 gives kind 1 with sign 2, and 0 gives kind 0 with sign 0. Values outside 0..7 give
// nothing, and LoadFromInfo then leaves both rows empty.
std::optional<TCheckKindSign> SplitCheckType(int checkType)
{
    if (checkType < 0 || checkType >= int(CheckTypes.size()))
        return std::nullopt;
    return CheckTypes[size_t(checkType)];
}

// Reverse lookup by linear search. A pair missing from the table, e.g. kind 2, gives 0, the same
// as ordinary receipt with sign 0.
int JoinCheckType(TCheckKindSign kindSign)
{
    for (size_t i = 0; i < CheckTypes.size(); ++i)
        if (CheckTypes[i].CheckKind == kindSign.CheckKind && CheckTypes[i].CalcSign == kindSign.CalcSign)
            return int(i);
    return 0;
}

TRowState TOpenCheckRules::State(const TPropertyModel &model, const QString &field) const
{
    // Starts from the base state so that the table's ReadOnly and pkCount locks apply to every row
    // not handled below.
    TRowState state = TPropertyRules::State(model, field);
    // Defaults to -1 so that an empty CheckKind row counts as not a correction. This hides the
    // correction rows after a load with an unknown CheckType.
    const bool correction = model.Int(u"CheckKind"_s, -1) == 1;
    if (field == u"CorrectionType" || field == u"CorrectionDocDate")
        state.Visible = correction;
    else if (field == u"CorrectionDocNum")
        state.Visible = correction && model.Int(u"CorrectionType"_s) == 1;
    else if (BuyerDetails.contains(field))
        state.Locked = state.HideText = !model.IsEmpty(u"BuyerInn"_s);
    else if (field == u"BuyerInn")
        state.Locked = state.HideText = AnyBuyerDetail(model);
    else if (field == u"SendCheckTo")
        state.Red = model.Int(u"PrintDoc"_s, 1) == 0;
    return state;
}

void TOpenCheckRules::AfterUserSet(TPropertyModel &model, const QString &field)
{
    // Expands the correction group only when switching to a correction. Switching back does not
    // collapse it.
    if (field == u"CheckKind" && model.Int(field) == 1)
        model.SetExpanded(u"CorrectionParams"_s, true);
}

void TOpenCheckRules::LoadFromInfo(TPropertyModel &model, const TOpenCheckInfo &info, bool printDoc)
{
    // Clears the values so nothing from an earlier record survives. Expansion and selection are
    // kept, because Clear touches only the values.
    model.Clear();
    // An out-of-range CheckType leaves both rows empty instead of guessing a kind.
    if (const auto kindSign = SplitCheckType(info.CheckType)) {
        model.SetInt(u"CheckKind"_s, kindSign->CheckKind);
        model.SetInt(u"CalcSign"_s, kindSign->CalcSign);
    }
    model.SetInt(u"TaxSystem"_s, info.TaxSystem);
    model.SetValue(u"Address"_s, info.Address);
    model.SetValue(u"Location"_s, info.Location);
    model.SetValue(u"AutomatNum"_s, info.AutomatNum);
    model.SetValue(u"SenderEmail"_s, info.SenderEmail);
    model.SetValue(u"SendCheckTo"_s, info.SendCheckTo);
    model.SetValue(u"AdditionalProps"_s, info.AdditionalProps);
    model.SetValue(u"CashierName"_s, info.Cashier.Name);
    model.SetValue(u"CashierInn"_s, info.Cashier.INN);
    model.SetValue(u"BuyerName"_s, info.Buyer.Name);
    model.SetValue(u"BuyerInn"_s, info.Buyer.INN);
    // A zero date empties the cell through SetDate. Texts longer than a row's MaxLength are cut by
    // SetValue.
    model.SetDate(u"BuyerBirthday"_s, info.Buyer.Birthday);
    model.SetValue(u"BuyerCitizenship"_s, info.Buyer.Citizenship);
    model.SetValue(u"BuyerDocType"_s, info.Buyer.DocType);
    model.SetValue(u"BuyerDocData"_s, info.Buyer.DocData);
    model.SetValue(u"BuyerAddress"_s, info.Buyer.Address);
    model.SetInt(u"CorrectionType"_s, info.CorrectionInfo.CorrectionType);
    model.SetDate(u"CorrectionDocDate"_s, info.CorrectionInfo.CauseDocDate);
    model.SetValue(u"CorrectionDocNum"_s, info.CorrectionInfo.CauseDocNum);
    model.SetValue(u"UserAttrName"_s, info.UserAttr.Name);
    model.SetValue(u"UserAttrValue"_s, info.UserAttr.Value);
    model.SetInt(u"OrcAttrID"_s, info.OrcAttribute.ID);
    model.SetDate(u"OrcAttrTime"_s, info.OrcAttribute.Time);
    model.SetValue(u"OrcAttrValue"_s, info.OrcAttribute.Value);
    // Only the count of industry attributes goes into the model. The list itself stays with the
    // dialog and comes back as a parameter of SaveToInfo.
    model.SetInt(u"IndAttrList"_s, int(info.IndustryAttributes.size()));
    model.SetInt(u"PrintDoc"_s, printDoc ? 1 : 0);
}

std::optional<TPropError> TOpenCheckRules::Validate(const TPropertyModel &model)
{
    // Here an empty CheckKind reads as 0, which is also not a correction, so it agrees with
    // State's -1 default.
    const bool correction = model.Int(u"CheckKind"_s) == 1;
    const QString cashierInn = model.Value(u"CashierInn"_s).trimmed();
    const QString buyerInn = model.Value(u"BuyerInn"_s).trimmed();
    // Checks run in the order of the dialog's rows, and the first failure is returned with its
    // category and row so the dialog can show it. Texts are trimmed, so a value of spaces alone
    // counts as missing.
    if (correction && model.IsEmpty(u"CorrectionDocDate"_s))
        return TPropError{u"CorrectionParams"_s, u"CorrectionDocDate"_s,
                          u"В параметрах чека коррекции не указана дата совершения корректируемого расчёта"_s};
    if (correction && model.Int(u"CorrectionType"_s) == 1 && model.Value(u"CorrectionDocNum"_s).trimmed().isEmpty())
        return TPropError{u"CorrectionParams"_s, u"CorrectionDocNum"_s,
                          u"В параметрах чека коррекции не указан номер предписания налогового органа"_s};
    if (model.Int(u"PrintDoc"_s, 1) == 0 && model.Value(u"SendCheckTo"_s).trimmed().isEmpty())
        return TPropError{u"ExtProps"_s, u"SendCheckTo"_s,
                          u"Для отправки чека в электронном виде необходимо указать E-mail или телефон покупателя"_s};
    // The INN checks run only for a non-empty INN. A cashier INN also requires a cashier name, but
    // a name without an INN is accepted.
    if (!cashierInn.isEmpty() && !TCommonHelper::CheckINN(cashierInn))
        return TPropError{u"CashierProps"_s, u"CashierInn"_s, u"Указан некорректный ИНН кассира"_s};
    if (!cashierInn.isEmpty() && model.Value(u"CashierName"_s).trimmed().isEmpty())
        return TPropError{u"CashierProps"_s, u"CashierName"_s,
                          u"ИНН кассира можно использовать только совместно с именем кассира"_s};
    if (!buyerInn.isEmpty() && !TCommonHelper::CheckINN(buyerInn))
        return TPropError{u"BuyerProps"_s, u"BuyerInn"_s, u"Указан некорректный ИНН покупателя"_s};
    return std::nullopt;
}

TOpenCheckInfo TOpenCheckRules::SaveToInfo(const TPropertyModel &model, const QList<TIndustryAttribute> &industry,
                                           bool &printDoc)
{
    TOpenCheckInfo info;
    // Example: kind 1 with sign 2 gives CheckType 5.
    info.CheckType = JoinCheckType({model.Int(u"CheckKind"_s), model.Int(u"CalcSign"_s)});
    info.TaxSystem = model.Int(u"TaxSystem"_s);
    info.Address = model.Value(u"Address"_s);
    info.Location = model.Value(u"Location"_s);
    info.AutomatNum = model.Value(u"AutomatNum"_s);
    info.SenderEmail = model.Value(u"SenderEmail"_s);
    info.SendCheckTo = model.Value(u"SendCheckTo"_s);
    info.AdditionalProps = model.Value(u"AdditionalProps"_s);
    info.Cashier.Name = model.Value(u"CashierName"_s);
    info.Cashier.INN = model.Value(u"CashierInn"_s);
    // The buyer goes either by INN alone or by the other details.
    if (!model.IsEmpty(u"BuyerInn"_s)) {
        info.Buyer.INN = model.Value(u"BuyerInn"_s);
    } else {
        info.Buyer.Name = model.Value(u"BuyerName"_s);
        info.Buyer.Birthday = model.Date(u"BuyerBirthday"_s);
        info.Buyer.Citizenship = model.Value(u"BuyerCitizenship"_s);
        info.Buyer.DocType = model.Value(u"BuyerDocType"_s);
        info.Buyer.DocData = model.Value(u"BuyerDocData"_s);
        info.Buyer.Address = model.Value(u"BuyerAddress"_s);
    }
    info.CorrectionInfo.CorrectionType = model.Int(u"CorrectionType"_s);
    info.CorrectionInfo.CauseDocDate = model.Date(u"CorrectionDocDate"_s);
    info.CorrectionInfo.CauseDocNum = model.Value(u"CorrectionDocNum"_s);
    info.UserAttr.Name = model.Value(u"UserAttrName"_s);
    info.UserAttr.Value = model.Value(u"UserAttrValue"_s);
    info.OrcAttribute.ID = model.Int(u"OrcAttrID"_s);
    info.OrcAttribute.Time = model.Date(u"OrcAttrTime"_s);
    info.OrcAttribute.Value = model.Value(u"OrcAttrValue"_s);
    info.IndustryAttributes = industry;
    // An empty PrintDoc is saved as true, matching the default used in State and Validate.
    printDoc = model.Int(u"PrintDoc"_s, 1) == 1;
    return info;
}

TOpenCheckInfo TOpenCheckRules::DefaultInfo()
{
    // A default-constructed record, so every field takes the value TOpenCheckInfo's constructor
    // gives it.
    return TOpenCheckInfo();
}
