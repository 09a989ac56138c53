#pragma once

#include "protocol/FileRecords.h"
#include "protocol/InfoRecords.h"
#include "shell/OutcomeProbe.h"

#include <QDateTime>

#include <functional>

// How closing the fiscal drive, setting the clock or writing a firmware
// image ended when the answer was lost.
namespace TServiceOutcome {

// The drive was in fiscal mode before the command.
TOutcome FnClosed(const TFNInfo &after);
// sent: the time sent; elapsed: seconds since then; registerTime: the
// register's clock read now.
TOutcome ClockSet(const QDateTime &sent, qint64 elapsed, const QDateTime &registerTime);
// name, size: the image written into the folder that `files` lists.
TOutcome FirmwareWritten(const QString &name, qint64 size, const TFileInfoArray &files);

TOutcomeProbe CloseFnProbe();
// now: the clock the time was taken from.
TOutcomeProbe ClockProbe(const QDateTime &sent, const std::function<QDateTime()> &now);
// target: the image's path on the register.
TOutcomeProbe FirmwareProbe(const QString &target, qint64 size);

} // namespace TServiceOutcome
