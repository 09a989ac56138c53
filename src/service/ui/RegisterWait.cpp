#include "service/ui/RegisterWait.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/TransferMeter.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Shell.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClockTickMs = 1000;
constexpr int ProbeConnectTimeoutMs = 100;
constexpr int ProbeReadTimeoutMs = 5000;
// A refused connection fails at once; between tries the register gets time.
constexpr int RetryPauseMs = 500;

} // namespace

TActivityClock::TActivityClock(TShell &shell, const QString &activity) : FShell(shell), FActivity(activity)
{
    FElapsed.start();
    FTimer.setInterval(ClockTickMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { ActivityTimerTimer(); });
    FTimer.start();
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
    const TConnectionParams params = shell.ConnectionParams();
    TUiWaiter &waiter = *shell.Services().Waiter;
    // Time spent in tries and pauses; pauses count as waited even when a
    // test's waiter returns at once.
    qint64 waited = 0;
    for (;;) {
        waiter.ProcessPendingEvents();
        QElapsedTimer attempt;
        attempt.start();
        if (waiter.Run([&] {
                return client.Connect(params.IPAddress, params.TcpPort, ProbeConnectTimeoutMs, ProbeReadTimeoutMs,
                                      params.ReadTimeoutConstant);
            }))
            return true;
        waited += attempt.elapsed();
        if (waited >= limitMs)
            return false;
        waiter.Pause(RetryPauseMs);
        waited += RetryPauseMs;
    }
}
