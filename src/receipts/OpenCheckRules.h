#pragma once

#include "protocol/ReceiptRecords.h"
#include "receipts/PropertyModel.h"

#include <optional>

// The receipt type split into the dialog's two rows and back.
struct TCheckKindSign
{
    int CheckKind = 0; // 0 ordinary, 1 correction
    int CalcSign = 0;  // settlement sign 0..3
};
std::optional<TCheckKindSign> SplitCheckType(int checkType);
int JoinCheckType(TCheckKindSign kindSign);

// The rows of the receipt-opening dialog that depend on others: correction
// rows only for corrections, the buyer given either by INN alone or by the
// other details, the buyer's address in red while the receipt is not
// printed.
class TOpenCheckRules final : public TPropertyRules
{
public:
    TRowState State(const TPropertyModel &model, const QString &field) const override;
    void AfterUserSet(TPropertyModel &model, const QString &field) override;

    // The dialog's row from the record and the print flag; the industry
    // count from the record's list.
    static void LoadFromInfo(TPropertyModel &model, const TOpenCheckInfo &info, bool printDoc);
    // The first failed check, in the dialog's order.
    static std::optional<TPropError> Validate(const TPropertyModel &model);
    // The record from a valid row; the industry list is the dialog's own.
    static TOpenCheckInfo SaveToInfo(const TPropertyModel &model, const QList<TIndustryAttribute> &industry,
                                     bool &printDoc);
    // The header "По умолчанию" fills in.
    static TOpenCheckInfo DefaultInfo();
};
