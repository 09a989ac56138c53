#pragma once

#include <QDateTime>

#include <functional>

class TShell;

// Sets the current register's clock after the user's confirmation
// (service page, register check). value() is asked once the register is
// reached, so the computer's time is that of the moment it is sent. Errors
// are shown in message boxes, success too. True when the clock was set.
bool SetKktClock(TShell &shell, const std::function<QDateTime()> &value);
