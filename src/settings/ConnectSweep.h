#pragma once

#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

// TCP connection attempts to many hosts at once, handed back in the order
// of the addresses. Non-blocking sockets: every attempt starts at once, as
// far as the process's descriptor limit leaves room (or up to MaxInFlight),
// each given TimeoutMs to be accepted, so a silent network costs one
// timeout. A socket that was accepted is closed again at once; nothing is
// sent.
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
        int MaxInFlight = 0; // 0: as many as DescriptorBudget allows
        int TimeoutMs = 300;
    };

    // Descriptors kept free for the rest of the program while a sweep runs.
    static constexpr int ReservedDescriptors = 64;
    // Attempts in flight when none is set: what the descriptor limit
    // (getrlimit) leaves above the reserve, or FallbackInFlight when the
    // limit cannot be read. A socket refused for want of descriptors waits
    // for an attempt to end in any case.
    static constexpr int FallbackInFlight = 64;
    static int DescriptorBudget();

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
