#pragma once

#include "logging/LinkedQueue.h"
#include "logging/LogArgs.h"
#include "logging/LogRecord.h"
#include "logging/LogTarget.h"
#include "logging/ThreadNames.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TLogger;

// Owns the targets, the queue of the asynchronous targets and the one worker
// thread that writes them. Any thread may log. Records reach every target in
// the order in which they were added.
//
// Lock order: the add lock first, then the queue lock or the synchronous
// list lock. The worker takes the queue lock and, separately, the
// asynchronous list lock; the thread-name lock is innermost.
class TLogManager
{
public:
    static constexpr int DefaultMaxAsyncQueueCapacity = 5000;

    TLogManager();
    // Stops the worker, destroys the targets and discards records still
    // queued: call FlushAsync first to have them written.
    ~TLogManager();
    TLogManager(const TLogManager &) = delete;
    TLogManager &operator=(const TLogManager &) = delete;

    // The logger belongs to the caller and must go before the manager.
    std::unique_ptr<TLogger> CreateLogger(const QString &loggerName);

    // The manager takes the target over; its async mode picks the list it
    // joins. Configure the target before adding it. Null is ignored.
    void AddLogTarget(std::unique_ptr<TLogTarget> logTarget);
    void ClearLogTargets();

    // Returns once every record queued so far has been written by the
    // asynchronous targets. Logging threads wait meanwhile.
    void FlushAsync();

    // Queue length at which logging threads wait for the worker; values
    // below 1 count as 1.
    int MaxAsyncQueueCapacity() const;
    void SetMaxAsyncQueueCapacity(int capacity);

    // Used by the loggers.
    void AddRecord(const QString &loggerName, TLogLevel level, const TLogArgs &args, const QString &message);
    void RegisterThreadName(const TLogger &logger, quint32 threadId, const QString &name);
    void UnregisterThreadName(const TLogger &logger);
    // Used by the targets for {threadname}.
    QString GetThreadName(quint32 threadId) const;

private:
    void DispatchRecord(TLogRec record);
    static void WriteToTarget(TLogTarget &target, const TLogRec &record);
    void AsyncQueueHandler();
    void WriteBatch(const TLinkedQueue &batch);

    std::mutex FAddLock;
    std::mutex FSyncTargetsLock;
    std::mutex FAsyncTargetsLock;
    mutable std::mutex FQueueLock;
    TThreadNameList FThreadNames;

    std::vector<std::unique_ptr<TLogTarget>> FSyncTargets;
    std::vector<std::unique_ptr<TLogTarget>> FAsyncTargets;
    // Read without the list locks when a record is dispatched.
    std::atomic<bool> FHasSyncTargets{false};
    std::atomic<bool> FHasAsyncTargets{false};

    // Guarded by FQueueLock.
    TLinkedQueue FQueue;
    int FMaxAsyncQueueCapacity = DefaultMaxAsyncQueueCapacity;
    bool FWorkerBusy = false;
    bool FStopRequested = false;
    std::condition_variable FWorkerWake;  // a record queued, or stop
    std::condition_variable FQueueSpace;  // the queue fell below capacity
    std::condition_variable FWorkerIdle;  // queue empty and nothing in hand

    std::thread FWorker;
};
