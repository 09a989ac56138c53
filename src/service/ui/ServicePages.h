#pragma once

#include "shell/ui/PageTable.h"

// The service and maintenance pages.
QList<TPageEntry> ServicePageEntries();
