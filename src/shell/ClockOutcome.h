#pragma once

#include "protocol/InfoRecords.h"
#include "shell/OutcomeProbe.h"

#include <QDateTime>

#include <functional>

// How setting the register's clock ended when the answer was lost; every
// page that sets the clock declares this probe.
namespace TClockOutcome {

// sent: the time sent; kept: the register's own clock at the same moment
// (read before the command); elapsed: seconds since then; registerTime:
// the register's clock read now.
TOutcome ClockSet(const QDateTime &sent, const QDateTime &kept, qint64 elapsed, const QDateTime &registerTime);
// before: the status read just before the command (its factory number and
// clock); now: the clock the time was taken from.
TOutcomeProbe ClockProbe(const TStatusInfo &before, const QDateTime &sent, const std::function<QDateTime()> &now);

} // namespace TClockOutcome
