/*
 * TActivityClock puts an activity text in the status bar and, each second until it is destroyed,
 * rewrites it with the time since construction appended; WaitForRegister here feeds the
 * service-level WaitForRegister with the shell's waiter.
 */
#include "service/ui/RegisterWait.h"

#include "service/FirmwareUpdate.h"
#include "shell/TransferMeter.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Shell.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClockTickMs = 1000;

} // namespace

TActivityClock::TActivityClock(TShell &shell, const QString &activity) : FShell(shell), FActivity(activity)
{
    FElapsed.start();
    FTimer.setInterval(ClockTickMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { ActivityTimerTimer(); });
    FTimer.start();
    // The first tick comes only after 1000 ms, so the bare text is shown at once.
    FShell.SetActivity(FActivity);
}

TActivityClock::~TActivityClock()
{
    FTimer.stop();
}

void TActivityClock::ActivityTimerTimer()
{
    FShell.SetActivity(FActivity + u"  "_s + TTransferMeter::ElapsedText(FElapsed.elapsed()));
}

bool WaitForRegister(TShell &shell, TQZFRZorv740Protocol &client, int limitMs)
{
    TUiWaiter &waiter = *shell.Services().Waiter;
    return WaitForRegister(client, shell.ConnectionParams(), limitMs,
                           {.Run =
                                [&](const std::function<bool()> &attempt) {
                                    // Pending events are handled before each attempt.
                                    waiter.ProcessPendingEvents();
                                    return waiter.Run(attempt);
                                },
                            .Pause = [&](int ms) { waiter.Pause(ms); }});
}
