#pragma once

#include "protocol/InfoRecords.h"
#include "session/OutcomeProbe.h"

#include <QByteArray>

// How closing the fiscal drive or writing a firmware image ended when the
// answer was lost (the clock: TClockOutcome).
namespace TServiceOutcome {

// before: the drive in fiscal mode, read before the command.
TOutcome FnClosed(const TFNInfo &before, const TFNInfo &after);
// present: a file of the image's name is on the register; same: its bytes,
// read back, are the image's.
TOutcome FirmwareWritten(bool present, bool same);

// before: the status read before the command.
TOutcomeProbe CloseFnProbe(const TStatusInfo &before);
// target: the image's path on the register; the image is read back whole
// and compared with these bytes.
TOutcomeProbe FirmwareProbe(const QString &kktNum, const QString &target, const QByteArray &image);

} // namespace TServiceOutcome
