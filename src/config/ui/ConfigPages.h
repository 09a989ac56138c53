#pragma once

#include "shell/ui/PageTable.h"

// "Параметры ККТ" and its six pages of the register's configuration.
QList<TPageEntry> ConfigPageEntries();
