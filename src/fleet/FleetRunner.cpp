/*
 * Runs one task on many registers across worker threads and hands the results back on the calling
 * thread. Workers claim target indices from a shared atomic counter, run RunOne on each and store
 * the result in that target's slot under one mutex. The calling thread wakes on each arrival or
 * every ProgressInterval, takes out what the chosen order allows, and calls Progress and Done with
 * the lock released, so the callbacks never hold up a worker.
 */
#include "fleet/FleetRunner.h"

#include "fleet/FleetSession.h"
#include "fleet/FleetStop.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr auto ProgressInterval = std::chrono::milliseconds(200);

} // namespace

TFleetResult TFleetRunner::RunOne(const TFleetTarget &target, const TFleetTask &task, const TConnectionParams &base,
                                  TFleetStop *stop)
{
    TFleetResult result{.Target = target};
    // A stopped run still yields a result for every target, marked with code -1, so the count
    // handed over always matches the targets.
    if (stop && stop->Requested()) {
        result.ErrorCode = -1;
        result.ErrorMessage = u"Не опрошена: опрос прерван"_s;
        return result;
    }
    TFleetSession session(target, target.Entry.Connection(base), stop);
    // Every result names the register by its factory number, read first.
    const bool identified = session.Open()
        && session.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); });
    if (identified)
        result.KktNum = session.Client().CommonInfo().KktNum;
    // The task runs only once the register has been identified; a failed open or info read leaves
    // Ok false with the session's error.
    result.Ok = identified && task(session, result);
    session.Close();
    if (result.Snapshot)
        result.Snapshot->Model = session.Client().CommonInfo().Model;
    if (!result.Ok) {
        result.ErrorCode = session.ErrorCode();
        result.ErrorMessage = session.Headline().isEmpty() ? session.ErrorMessage()
                                                           : session.Headline() + u": "_s + session.ErrorMessage();
        result.Outcome = session.Outcome();
        // A failed result carries no snapshot, so a failure leaves nothing for the history to
        // keep.
        result.Snapshot.reset();
    }
    return result;
}

void TFleetRunner::Run(const QList<TFleetTarget> &targets, const TFleetTask &task, const TOptions &options)
{
    const int count = int(targets.size());
    std::vector<std::optional<TFleetResult>> results(count);
    std::vector<bool> taken(count, false);
    std::mutex mutex;
    std::condition_variable arrived;
    std::atomic<int> next = 0;
    int done = 0;
    int failed = 0;

    const auto work = [&] {
        // next++ hands each index to exactly one worker; a worker stops once the counter passes
        // count.
        for (int i = next++; i < count; i = next++) {
            TFleetResult result = RunOne(targets.at(i), task, options.Connection, options.Stop);
            const std::lock_guard lock(mutex);
            ++done;
            failed += result.Ok ? 0 : 1;
            results[i] = std::move(result);
            arrived.notify_one();
        }
    };
    std::vector<std::thread> workers;
    // With Jobs 16 and 5 targets, 5 workers start; with no targets one starts and exits at once,
    // and the wait loop below never runs.
    const int jobs = std::clamp(options.Jobs, 1, std::max(count, 1));
    workers.reserve(jobs);
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back(work);

    int handed = 0;
    int first = 0; // every result before it has been handed over
    std::unique_lock lock(mutex);
    while (handed < count) {
        arrived.wait_for(lock, ProgressInterval);
        std::vector<TFleetResult> ready;
        for (int i = first; i < count; ++i) {
            // In Targets order the scan stops at the first unfinished target, so results leave in
            // list order; in Arrival order it skips past it. Handed slots were reset, so they read
            // as empty too.
            if (!results[i]) {
                if (options.Order == TFleetOrder::Targets)
                    break;
                continue;
            }
            ready.push_back(std::move(*results[i]));
            results[i].reset();
            taken[i] = true;
            ++handed;
        }
        // taken lets first move past handed results, so each pass scans only from the oldest
        // target not yet handed.
        while (first < count && taken[first])
            ++first;
        const int doneNow = done;
        const int failedNow = failed;
        lock.unlock();
        if (options.Progress)
            options.Progress(doneNow, failedNow);
        for (const TFleetResult &result : ready)
            if (options.Done)
                options.Done(result);
        lock.lock();
    }
    lock.unlock();
    for (std::thread &worker : workers)
        worker.join();
}
