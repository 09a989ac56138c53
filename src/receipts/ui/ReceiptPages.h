#pragma once

#include "shell/ui/PageTable.h"

// The pages of receipts and marking codes.
QList<TPageEntry> ReceiptPageEntries();
