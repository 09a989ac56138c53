#pragma once

#include "protocol/ReceiptRecords.h"
#include "receipts/PropertyModel.h"

#include <optional>

// The rules of the position dialog: quantity, price and cost kept
// consistent; marked goods, measure units and partial quantities tied
// together; the payment-agent rows by the agent's kind.
class TGoodsRules final : public TPropertyRules
{
public:
    TRowState State(const TPropertyModel &model, const QString &field) const override;
    void AfterUserSet(TPropertyModel &model, const QString &field) override;

    static void LoadFromInfo(TPropertyModel &model, const TGoodsInfo &info);
    static std::optional<TPropError> Validate(const TPropertyModel &model);
    static TGoodsInfo SaveToInfo(const TPropertyModel &model, const QList<TIndustryAttribute> &industry);
    // The position "По умолчанию" fills in.
    static TGoodsInfo DefaultInfo();

    // A code from the scanner or pasted from outside: ignored unless the
    // position is marked; goes to the EAN row when that row is selected,
    // otherwise to the code row, which becomes selected. Group separators
    // are written as "<0x1D>". False when ignored.
    static bool TakeScannedCode(TPropertyModel &model, const QString &code);

    static bool IsMarkedType(int productTypeCode) { return productTypeCode == 31 || productTypeCode == 33; }
};

// The position's cost: price times quantity, rounded to kopecks.
TCurrency PositionCost(TCurrency price, TCurrency qty);
// Each group separator of a marking code written as "<0x1D>".
QString MarkingCodeText(const QString &code);
