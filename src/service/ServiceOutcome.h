#pragma once

#include "protocol/FileRecords.h"
#include "protocol/InfoRecords.h"
#include "shell/OutcomeProbe.h"

// How closing the fiscal drive or writing a firmware image ended when the
// answer was lost (the clock: TClockOutcome).
namespace TServiceOutcome {

// The drive was in fiscal mode before the command.
TOutcome FnClosed(const TFNInfo &after);
// name, size: the image written into the folder that `files` lists.
TOutcome FirmwareWritten(const QString &name, qint64 size, const TFileInfoArray &files);

TOutcomeProbe CloseFnProbe();
// target: the image's path on the register.
TOutcomeProbe FirmwareProbe(const QString &target, qint64 size);

} // namespace TServiceOutcome
