#pragma once

#include "settings/KktProbe.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

struct TKktProbeOptions
{
    int MaxAtOnce = 256; // checks running at once: a whole /24 network
    // A check still running this long after it began is cut off: one
    // connection and one answer's wait, whatever the host does.
    int BudgetMs = TKktProbe::ConnectTimeoutMs + TKktProbe::ReadTimeoutMs;
};

// The full check (TKktProbe) of several hosts at once, each on a thread of
// its own with its own client. A host that accepts and says nothing, or
// answers ever so slowly, costs one budget, side by side with the others.
// Results are taken in the order the hosts were added, on the calling
// thread, which also cuts off the checks that outrun their budget.
class TKktProbeBatch
{
public:
    TKktProbeBatch(const TKktAddress &credentials, TKktProbeOptions options);
    // Cuts off what still runs and waits for it.
    ~TKktProbeBatch();
    TKktProbeBatch(const TKktProbeBatch &) = delete;
    TKktProbeBatch &operator=(const TKktProbeBatch &) = delete;

    // Starts the check of the address; first waits while MaxAtOnce run.
    void Add(const QString &address);
    bool Empty() const { return FChecks.empty(); }
    // The address of the oldest check, the one Take hands out next.
    QString Oldest() const;
    struct TOutcome
    {
        QString Address;
        TKktProbeResult Result;
    };
    // The oldest check once it is done; with `wait` false nothing while it
    // still runs.
    std::optional<TOutcome> Take(bool wait);
    // Every check still running fails at once.
    void CutOffAll();

private:
    using TClock = std::chrono::steady_clock;
    struct TCheck;

    // Waits for any check to end or the next budget to run out; then cuts
    // off the checks past their budget. Called under the lock.
    void WaitForAnEnd(std::unique_lock<std::mutex> &lock);
    // Aborts the running checks whose deadline is not after the time.
    void CutOff(TClock::time_point deadline);
    int Running() const;

    TKktAddress FCredentials;
    TKktProbeOptions FOptions;
    std::deque<std::unique_ptr<TCheck>> FChecks;
    mutable std::mutex FMutex;
    std::condition_variable FEnded;
};
