#pragma once

#include "settings/ProgramPaths.h"

#include <QStringList>

// zorv740-cli with its arguments (the program's name first); the exit code.
int RunCli(const TProgramPaths &paths, const QStringList &arguments);
