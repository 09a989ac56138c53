#pragma once

#include "receipts/PropertyModel.h"

// The field tables of the receipt dialogs: every row with its caption,
// category, kind, limit, pick list and hint, in display order. Built once.
const TPropTable &OpenCheckFields();
const TPropTable &GoodsFields();
const TPropTable &CloseCheckFields();

// The pick list of "Нет" / "Да" for a flag stored as 0 / 1.
TPickList NoYesList();
