/*
 * Moves a receipt-closing record into the property model and back, with one check in between.
 * SumFields pairs each payment row name with a member pointer, so load and save walk the same six
 * money fields in one loop. The two text rows are copied by name. Validate holds only the rounding
 * sum to below one whole rouble.
 */
#include "receipts/CloseCheckRules.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A money field added to this table is loaded and saved in step, with no other edits needed.
const std::pair<QString, TCurrency TCloseCheckInfo::*> SumFields[] = {
    {u"Cash"_s, &TCloseCheckInfo::Cash},
    {u"ECash"_s, &TCloseCheckInfo::ECash},
    {u"Prepayment"_s, &TCloseCheckInfo::Prepayment},
    {u"Credit"_s, &TCloseCheckInfo::Credit},
    {u"Consideration"_s, &TCloseCheckInfo::Consideration},
    {u"RoundingSum"_s, &TCloseCheckInfo::RoundingSum},
};

} // namespace

void TCloseCheckRules::LoadFromInfo(TPropertyModel &model, const TCloseCheckInfo &info)
{
    // Clearing first keeps rows left from an earlier record out of the model.
    model.Clear();
    for (const auto &[field, sum] : SumFields)
        model.SetMoney(field, info.*sum);
    model.SetValue(u"AddHeadInfo"_s, info.AddHeadInfo);
    model.SetValue(u"AddInfo"_s, info.AddInfo);
}

// A rounding sum of 0.99 has 0 whole units and passes. A sum of 1.50 has 1 and is refused, with
// the error placed on the RoundProps group.
std::optional<TPropError> TCloseCheckRules::Validate(const TPropertyModel &model)
{
    // Whole roubles, truncated toward zero: a negative sum passes.
    if (model.Money(u"RoundingSum"_s).Units() / TCurrency::Scale >= 1)
        return TPropError{u"RoundProps"_s, u"RoundingSum"_s,
                          u"Сумма округления должна содержать только число копеек, вычитаемых из итоговой суммы чека. "
                          u"Также не допустимо значение, приводящее к изменению суммы чека в разряде рублей."_s};
    return std::nullopt;
}

TCloseCheckInfo TCloseCheckRules::SaveToInfo(const TPropertyModel &model)
{
    TCloseCheckInfo info;
    for (const auto &[field, sum] : SumFields)
        info.*sum = model.Money(field);
    info.AddHeadInfo = model.Value(u"AddHeadInfo"_s);
    info.AddInfo = model.Value(u"AddInfo"_s);
    return info;
}
