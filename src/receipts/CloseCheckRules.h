#pragma once

#include "protocol/ReceiptRecords.h"
#include "receipts/PropertyModel.h"

#include <optional>

// The receipt-closing dialog: payments are the register's to judge; only
// the rounding sum is held to kopecks.
class TCloseCheckRules final : public TPropertyRules
{
public:
    static void LoadFromInfo(TPropertyModel &model, const TCloseCheckInfo &info);
    static std::optional<TPropError> Validate(const TPropertyModel &model);
    static TCloseCheckInfo SaveToInfo(const TPropertyModel &model);
};
