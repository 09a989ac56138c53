/*
 * Gives each added address a TCheck with its own client and thread. The thread runs
 * TKktProbe::Run, then stores the result and sets Done under FMutex and notifies FEnded. The
 * calling thread waits on FEnded both to keep the running count below MaxAtOnce and to take
 * results from the front of the deque in add order. Whenever it wakes it aborts the clients whose
 * deadline has passed, which makes their Run return early. Checks are held by unique_ptr, so the
 * reference each thread captures stays valid while the deque changes.
 */
#include "settings/KktProbeBatch.h"

#include "protocol/QZFRZorv740Protocol.h"

#include <algorithm>

struct TKktProbeBatch::TCheck
{
    QString Address;
    TQZFRZorv740Protocol Client; // without trace
    TClock::time_point Deadline;
    // Under the batch's mutex:
    bool Done = false;
    bool CutOff = false;
    TKktProbeResult Result;
    std::thread Thread;
};

TKktProbeBatch::TKktProbeBatch(const TKktAddress &credentials, TKktProbeOptions options)
    : FCredentials(credentials)
    , FOptions(options)
{
    // A MaxAtOnce of zero or less becomes 1; with 0, Add would wait on an empty batch for an end
    // that never comes.
    FOptions.MaxAtOnce = std::max(1, FOptions.MaxAtOnce);
}

TKktProbeBatch::~TKktProbeBatch()
{
    // Cutting off first spares the joins the full timeouts; every thread still held is joined,
    // finished ones too.
    CutOffAll();
    for (const std::unique_ptr<TCheck> &check : FChecks)
        check->Thread.join();
}

int TKktProbeBatch::Running() const
{
    // Counts the checks whose thread has not stored a result yet, cut-off ones included; called
    // under FMutex.
    return int(std::count_if(FChecks.begin(), FChecks.end(), [](const auto &check) { return !check->Done; }));
}

void TKktProbeBatch::Add(const QString &address)
{
    std::unique_lock lock(FMutex);
    while (Running() >= FOptions.MaxAtOnce)
        WaitForAnEnd(lock);
    TCheck &check = *FChecks.emplace_back(std::make_unique<TCheck>());
    check.Address = address;
    // The budget counts from the moment of adding, not from the thread's start.
    check.Deadline = TClock::now() + std::chrono::milliseconds(FOptions.BudgetMs);
    TKktAddress host = FCredentials;
    host.IP = address;
    // The thread captures the check by reference and touches Result and Done only under FMutex.
    check.Thread = std::thread([this, &check, host] {
        TKktProbeResult result = TKktProbe::Run(check.Client, host);
        const std::lock_guard ended(FMutex);
        check.Result = std::move(result);
        check.Done = true;
        FEnded.notify_all();
    });
}

QString TKktProbeBatch::Oldest() const
{
    return FChecks.empty() ? QString() : FChecks.front()->Address;
}

std::optional<TKktProbeBatch::TOutcome> TKktProbeBatch::Take(bool wait)
{
    std::unique_lock lock(FMutex);
    // Overdue checks are aborted on every Take, with wait false too, so a polling caller also
    // enforces the budgets.
    CutOff(TClock::now());
    if (FChecks.empty() || (!wait && !FChecks.front()->Done))
        return std::nullopt;
    while (!FChecks.front()->Done)
        WaitForAnEnd(lock);
    const std::unique_ptr<TCheck> check = std::move(FChecks.front());
    FChecks.pop_front();
    // The thread has already stored its result, so the join, done without the lock, only waits for
    // it to return.
    lock.unlock();
    check->Thread.join();
    return TOutcome{check->Address, std::move(check->Result)};
}

void TKktProbeBatch::WaitForAnEnd(std::unique_lock<std::mutex> &lock)
{
    // The earliest deadline among the checks still running and not yet cut off.
    std::optional<TClock::time_point> next;
    for (const std::unique_ptr<TCheck> &check : FChecks)
        if (!check->Done && !check->CutOff)
            next = next ? std::min(*next, check->Deadline) : check->Deadline;
    const int running = Running();
    // Compared with the count on entry: the end of any check, not only a given one, wakes the
    // wait.
    const auto someEnded = [&] { return Running() < running; };
    if (next)
        FEnded.wait_until(lock, *next, someEnded);
    else
        FEnded.wait(lock, someEnded); // every one is cut off and ends at once
    // Whether woken by an end or by a deadline, overdue checks are aborted so the caller's next
    // pass sees them end.
    CutOff(TClock::now());
}

void TKktProbeBatch::CutOff(TClock::time_point deadline)
{
    for (const std::unique_ptr<TCheck> &check : FChecks)
        if (!check->Done && !check->CutOff && check->Deadline <= deadline) {
            check->CutOff = true;
            check->Client.Abort();
        }
}

void TKktProbeBatch::CutOffAll()
{
    const std::lock_guard lock(FMutex);
    // time_point::max() makes every deadline due.
    CutOff(TClock::time_point::max());
}
