#pragma once

#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

// TCP connection attempts to many hosts at once, handed back in the order
// of the addresses. Non-blocking sockets: up to MaxInFlight attempts run at
// the same time, each given TimeoutMs to be accepted. A socket that was
// accepted is closed again at once; nothing is sent.
//
//     TConnectSweep sweep(addresses, 49152);
//     while (const auto result = sweep.Next())
//         if (result->Accepted) ...
//
// The time the caller spends between two Next calls does not cost any host
// its chance: an attempt accepted meanwhile still counts.
class TConnectSweep
{
public:
    struct TOptions
    {
        int MaxInFlight = 64;
        int TimeoutMs = 300;
    };

    struct TResult
    {
        QString Address;
        bool Accepted = false;
    };

    TConnectSweep(QStringList addresses, int port, TOptions options);
    TConnectSweep(QStringList addresses, int port) : TConnectSweep(std::move(addresses), port, TOptions{}) {}
    ~TConnectSweep();
    TConnectSweep(const TConnectSweep &) = delete;
    TConnectSweep &operator=(const TConnectSweep &) = delete;

    // The next address in order once its attempt is decided; nothing when
    // every address has been handed back.
    std::optional<TResult> Next();

private:
    using TClock = std::chrono::steady_clock;
    enum TState { asWaiting, asPending, asAccepted, asFailed };

    struct TAttempt
    {
        TState State = asWaiting;
        int Socket = -1;
        TClock::time_point Deadline;
    };

    void LaunchMore();
    // False when no socket could be had right now (too many open files).
    bool Launch(TAttempt &attempt, const QString &address);
    void WaitForProgress();
    void Finish(TAttempt &attempt, TState state);

    QStringList FAddresses;
    int FPort;
    TOptions FOptions;
    std::vector<TAttempt> FAttempts;
    int FLaunched = 0;
    int FDelivered = 0;
    int FInFlight = 0;
};
