#pragma once

#include "shell/ui/PageTable.h"

// The pages of the fiscal operations: registration, shift and cash, the
// fiscal drive's reports.
QList<TPageEntry> FiscalPageEntries();
