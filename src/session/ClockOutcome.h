#pragma once

#include "protocol/InfoRecords.h"
#include "session/OutcomeProbe.h"

#include <QDateTime>

#include <functional>

class TRegisterSession;
enum class TSessionEnd;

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

// Setting the register's clock, one for the window and the command-line
// tool: the status is read first (the register's identity and clock judge
// a lost answer), then value() is asked, so the time sent is that of the
// moment. now: the clock value() is taken from; end: whether the register
// ends the session with the command. A failure stays in the session.
struct TClockSetting
{
    bool Done = false;
    QDateTime Sent = {};
};
TClockSetting SetRegisterClock(TRegisterSession &session, const std::function<QDateTime()> &value,
                               const std::function<QDateTime()> &now, TSessionEnd end);
