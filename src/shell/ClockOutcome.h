#pragma once

#include "shell/OutcomeProbe.h"

#include <QDateTime>

#include <functional>

// How setting the register's clock ended when the answer was lost; every
// page that sets the clock declares this probe.
namespace TClockOutcome {

// sent: the time sent; elapsed: seconds since then; registerTime: the
// register's clock read now.
TOutcome ClockSet(const QDateTime &sent, qint64 elapsed, const QDateTime &registerTime);
// now: the clock the time was taken from.
TOutcomeProbe ClockProbe(const QDateTime &sent, const std::function<QDateTime()> &now);

} // namespace TClockOutcome
