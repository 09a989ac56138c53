#pragma once

#include "shell/ui/Operation.h"

#include <QString>

// Runs a command that makes a document: printed by the register, or, with
// a file, written there and fetched as text (FetchDocument). Failures show
// the error line alone, as TOperation::Run without headline does.
bool RunDocumentCommand(TOperation &op, const TCommand &command, const QString &file, QString &document);
// The same for a command with an outcome probe.
bool RunDocumentCommand(TOperation &op, const TCommand &command, const TOutcomeProbe &probe, const QString &file,
                        QString &document);
