/*
 * Sends each record to the synchronous targets on the logging thread, and through a bounded queue
 * to the asynchronous targets on one worker thread. AddRecord formats the record; then, under the
 * add lock, DispatchRecord queues it and writes the synchronous targets, so both kinds see records
 * in the same order. The worker takes the whole queue at once and hands it to each asynchronous
 * target between BeginBatch and EndBatch.
 */
#include "logging/LogManager.h"

#include "logging/LocalClock.h"
#include "logging/Logger.h"

#include <algorithm>

namespace {

// A target's failure must neither end the worker nor reach the code that
// logged; the record is lost for that target only.
template <class TAction>
void Guarded(TAction &&action)
{
    try {
        action();
    } catch (...) {
    }
}

} // namespace

// FWorker is the last member, so every field the worker reads is constructed before the thread
// starts.
TLogManager::TLogManager() : FWorker([this] { AsyncQueueHandler(); }) {}

TLogManager::~TLogManager()
{
    {
        const std::lock_guard lock(FQueueLock);
        FStopRequested = true;
    }
    // All three waits end on stop. Logging threads waiting for space and FlushAsync callers
    // return, and the worker leaves its loop once its current batch is written.
    FWorkerWake.notify_all();
    FQueueSpace.notify_all();
    FWorkerIdle.notify_all();
    FWorker.join();
    // Only after join, so the worker never writes to a destroyed target.
    ClearLogTargets();
    // FQueue discards what is left when it goes.
}

std::unique_ptr<TLogger> TLogManager::CreateLogger(const QString &loggerName)
{
    return std::make_unique<TLogger>(this, loggerName);
}

void TLogManager::AddLogTarget(std::unique_ptr<TLogTarget> logTarget)
{
    if (!logTarget)
        return;
    logTarget->FOwner = this;
    if (logTarget->AsyncMode()) {
        const std::lock_guard lock(FAsyncTargetsLock);
        FAsyncTargets.push_back(std::move(logTarget));
        FHasAsyncTargets = true;
    } else {
        const std::lock_guard lock(FSyncTargetsLock);
        FSyncTargets.push_back(std::move(logTarget));
        FHasSyncTargets = true;
    }
}

void TLogManager::ClearLogTargets()
{
    {
        const std::lock_guard lock(FSyncTargetsLock);
        FHasSyncTargets = false;
        FSyncTargets.clear();
    }
    const std::lock_guard lock(FAsyncTargetsLock);
    FHasAsyncTargets = false;
    FAsyncTargets.clear();
}

void TLogManager::FlushAsync()
{
    // Holding the add lock keeps new records out while the queue drains, so busy loggers cannot
    // keep the wait going.
    const std::lock_guard addLock(FAddLock);
    std::unique_lock lock(FQueueLock);
    FWorkerWake.notify_one();
    // FWorkerBusy matters here: the queue is already empty while the worker is still writing the
    // batch it took.
    FWorkerIdle.wait(lock, [this] { return (FQueue.IsEmpty() && !FWorkerBusy) || FStopRequested; });
}

int TLogManager::MaxAsyncQueueCapacity() const
{
    const std::lock_guard lock(FQueueLock);
    return FMaxAsyncQueueCapacity;
}

void TLogManager::SetMaxAsyncQueueCapacity(int capacity)
{
    {
        const std::lock_guard lock(FQueueLock);
        // A capacity of 0 or -5 becomes 1. Waiting loggers are woken so they test the new limit.
        FMaxAsyncQueueCapacity = std::max(capacity, 1);
    }
    FQueueSpace.notify_all();
}

void TLogManager::AddRecord(const QString &loggerName, TLogLevel level, const TLogArgs &args, const QString &message)
{
    // Built before the add lock is taken: only the hand-over is serialised.
    TLogRec record{LocalNow(), loggerName,
                   FormatMessageArgs(message, args), level, CurrentLogThreadId()};
    const std::lock_guard addLock(FAddLock);
    DispatchRecord(std::move(record));
}

void TLogManager::RegisterThreadName(const TLogger &logger, quint32 threadId, const QString &name)
{
    FThreadNames.Register(logger.GUID(), threadId, name);
}

void TLogManager::UnregisterThreadName(const TLogger &logger)
{
    FThreadNames.Unregister(logger.GUID());
}

QString TLogManager::GetThreadName(quint32 threadId) const
{
    return FThreadNames.Get(threadId);
}

void TLogManager::DispatchRecord(TLogRec record)
{
    // Read once, so the copy-or-move choice and the synchronous loop agree even if a target is
    // added meanwhile.
    const bool hasSync = FHasSyncTargets;
    if (FHasAsyncTargets) {
        std::unique_lock lock(FQueueLock);
        // Blocks while the queue is full. The add lock is held meanwhile, so every other logging
        // thread waits too.
        FQueueSpace.wait(lock, [this] { return FQueue.Count() < FMaxAsyncQueueCapacity || FStopRequested; });
        FQueue.Enqueue(hasSync ? record : std::move(record));
        lock.unlock();
        FWorkerWake.notify_one();
    }
    if (hasSync) {
        const std::lock_guard lock(FSyncTargetsLock);
        for (const std::unique_ptr<TLogTarget> &target : FSyncTargets) {
            Guarded([&] { target->BeginBatch(); });
            WriteToTarget(*target, record);
            Guarded([&] { target->EndBatch(); });
        }
    }
}

void TLogManager::WriteToTarget(TLogTarget &target, const TLogRec &record)
{
    Guarded([&] {
        if (target.LogLevels().Contains(record.Level) && target.IsReady())
            target.WriteText(target.FormatLogRecord(record));
    });
}

void TLogManager::AsyncQueueHandler()
{
    std::unique_lock lock(FQueueLock);
    for (;;) {
        // The predicate is checked under the queue lock, so a record queued
        // while the worker is about to sleep is never missed.
        FWorkerWake.wait(lock, [this] { return !FQueue.IsEmpty() || FStopRequested; });
        if (FStopRequested)
            return;
        // Set before the queue is emptied, so FlushAsync sees the worker as busy until the batch
        // is written.
        FWorkerBusy = true;
        {
            // Everything queued so far is written in one go; the records
            // are freed before the queue lock is taken again.
            const TLinkedQueue batch = FQueue.TakeAll();
            lock.unlock();
            FQueueSpace.notify_all();
            WriteBatch(batch);
        }
        lock.lock();
        FWorkerBusy = false;
        // Records queued during the batch keep the worker going without an idle signal.
        if (FQueue.IsEmpty())
            FWorkerIdle.notify_all();
    }
}

void TLogManager::WriteBatch(const TLinkedQueue &batch)
{
    // Each target gets the whole batch before the next target starts.
    const std::lock_guard targetsLock(FAsyncTargetsLock);
    for (const std::unique_ptr<TLogTarget> &target : FAsyncTargets) {
        Guarded([&] { target->BeginBatch(); });
        for (const TLogRec &record : batch)
            WriteToTarget(*target, record);
        Guarded([&] { target->EndBatch(); });
    }
}
