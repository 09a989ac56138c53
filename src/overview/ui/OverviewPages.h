#pragma once

#include "shell/ui/PageTable.h"

// The overview of every register of the list.
QList<TPageEntry> OverviewPageEntries();
