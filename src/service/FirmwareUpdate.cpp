#include "service/FirmwareUpdate.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ConnectionParams.h"

#include <QElapsedTimer>

namespace {

constexpr int ProbeConnectTimeoutMs = 100;
constexpr int ProbeReadTimeoutMs = 5000;
// A refused connection fails at once; between tries the register gets time.
constexpr int RetryPauseMs = 500;

} // namespace

bool WaitForRegister(TQZFRZorv740Protocol &client, const TConnectionParams &params, int limitMs,
                     const TRegisterWait &wait)
{
    // Time spent in tries and pauses; pauses count as waited even when a
    // test's pause returns at once.
    qint64 waited = 0;
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        if (wait.Run([&] {
                return client.Connect(params.IPAddress, params.TcpPort, ProbeConnectTimeoutMs, ProbeReadTimeoutMs,
                                      params.ReadTimeoutConstant);
            }))
            return true;
        waited += attempt.elapsed();
        if (waited >= limitMs)
            return false;
        wait.Pause(RetryPauseMs);
        waited += RetryPauseMs;
    }
}
