#pragma once

#include "shell/ui/PageTable.h"

// The register check page.
QList<TPageEntry> HealthPageEntries();
