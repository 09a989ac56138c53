/*
 * Tests the manager's dispatch. A TLogManager owns the targets added to it, hands out loggers, and
 * passes each record to every target whose level filter accepts it, either directly or through an
 * async queue that FlushAsync waits on. The tests cover the record queue, the local clock,
 * per-target filters, the isolation of failing targets, thread names registered by loggers, and
 * many producers pushing against a tiny queue capacity.
 */
#include "MemoryLogTarget.h"

#include "logging/LinkedQueue.h"
#include "logging/LocalClock.h"
#include "logging/LogManager.h"
#include "logging/Logger.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Forwards the constructor arguments: for TMemoryLogTarget these are the async mode, then ready
// and failsOnBoom. It returns a pointer that the manager still owns.
template <class TTarget = TMemoryLogTarget, class... TArgs>
TTarget *AddTarget(TLogManager &manager, TArgs &&...args)
{
    auto target = std::make_unique<TTarget>(std::forward<TArgs>(args)...);
    TTarget *raw = target.get();
    manager.AddLogTarget(std::move(target));
    return raw;
}

} // namespace

TEST(LinkedQueue, FirstInFirstOut)
{
    TLinkedQueue queue;
    EXPECT_TRUE(queue.IsEmpty());
    // Dequeue on an empty queue throws EListError instead of returning an empty record.
    EXPECT_THROW(queue.Dequeue(), EListError);
    for (int i = 0; i < 3; ++i)
        queue.Enqueue(TLogRec{{}, {}, QString::number(i), lvlInfo, 0});
    EXPECT_EQ(queue.Dequeue().Message, "0");
    // TakeAll moves the remaining records into a new queue and empties the source, so a record
    // enqueued on the source afterwards never reaches the taken queue.
    TLinkedQueue taken = queue.TakeAll();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(taken.Count(), 2);
    queue.Enqueue(TLogRec{{}, {}, QStringLiteral("3"), lvlInfo, 0});
    EXPECT_EQ(taken.Dequeue().Message, "1");
    EXPECT_EQ(taken.Dequeue().Message, "2");
    EXPECT_THROW(taken.Dequeue(), EListError);
    EXPECT_EQ(queue.Dequeue().Message, "3");
}

TEST(LocalClock, AgreesWithTheSystemLocalTime)
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = LocalNow().ToQDateTime();
    const QDateTime after = QDateTime::currentDateTime();
    // LocalNow must fall between two system readings taken around it, to the millisecond.
    EXPECT_LE(before.toMSecsSinceEpoch(), now.toMSecsSinceEpoch());
    EXPECT_LE(now.toMSecsSinceEpoch(), after.toMSecsSinceEpoch());
}

TEST(LogManager, LevelsFilterPerTarget)
{
    TLogManager manager;
    TMemoryLogTarget *upToInfo = AddTarget(manager, false);
    // Levels run Error, Warning, Info, Debug, Trace, so a maximum of Info drops Debug and Trace.
    upToInfo->SetMaxLogLevel(lvlInfo);
    TMemoryLogTarget *asyncAll = AddTarget(manager, true);
    TMemoryLogTarget *chosen = AddTarget(manager, true);
    // An explicit set lets through only the levels it includes, whatever their rank.
    chosen->SetLogLevels(TLogLevels().Include(lvlWarning).Include(lvlTrace));
    const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("L"));
    logger->Error(QStringLiteral("e"));
    logger->Warning(QStringLiteral("w"));
    logger->Info(QStringLiteral("{0} of {1}"), {3, 5});
    logger->Debug(QStringLiteral("d"));
    logger->Trace(QStringLiteral("t"));
    // Async targets get their records through the queue, so their Texts are reliable only after
    // FlushAsync returns.
    manager.FlushAsync();
    EXPECT_EQ(upToInfo->Texts(), QStringList({"e", "w", "3 of 5"}));
    EXPECT_EQ(asyncAll->Texts(), QStringList({"e", "w", "3 of 5", "d", "t"}));
    EXPECT_EQ(chosen->Texts(), QStringList({"w", "t"}));
}

TEST(LogManager, FailingOrUnreadyTargetsDoNotStopTheOthers)
{
    TLogManager manager;
    // The unready target is given no assertion: it must only not block the targets after it.
    AddTarget(manager, true, false);
    TMemoryLogTarget *failing = AddTarget(manager, true, true, true);
    TMemoryLogTarget *healthy = AddTarget(manager, true);
    TMemoryLogTarget *syncFailing = AddTarget(manager, false, true, true);
    const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("L"));
    logger->Info(QStringLiteral("one"));
    logger->Info(QStringLiteral("boom"));
    logger->Info(QStringLiteral("two"));
    manager.FlushAsync();
    // A throwing target loses just the record that failed, in both async and sync mode, and the
    // other targets still get every record.
    EXPECT_EQ(failing->Texts(), QStringList({"one", "two"}));
    EXPECT_EQ(healthy->Texts(), QStringList({"one", "boom", "two"}));
    EXPECT_EQ(syncFailing->Texts(), QStringList({"one", "two"}));
}

TEST(LogManager, ThreadNameBelongsToTheFirstLoggerThatGaveIt)
{
    // Both loggers name the same thread. The second name is ignored, and only destroying the
    // logger that gave the name removes it.
    for (const bool destroyFirst : {true, false}) {
        TLogManager manager;
        TMemoryLogTarget *target = AddTarget(manager, false);
        target->SetLogRecordFormat(QStringLiteral("{threadname}"));
        std::unique_ptr<TLogger> first = manager.CreateLogger(QStringLiteral("A"));
        std::unique_ptr<TLogger> second = manager.CreateLogger(QStringLiteral("B"));
        first->SetCurrentThreadName(QStringLiteral("Main"));
        second->SetCurrentThreadName(QStringLiteral("Other"));
        second->Info(QStringLiteral("x"));
        EXPECT_EQ(target->Texts().last(), "Main");

        (destroyFirst ? first : second).reset();
        // A thread without a name reads as an empty string.
        EXPECT_EQ(manager.GetThreadName(CurrentLogThreadId()), destroyFirst ? "" : "Main");
    }
}

TEST(LogManager, LoggerRemovesNamesItGaveOnOtherThreads)
{
    TLogManager manager;
    std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("A"));
    quint32 otherId = 0;
    // The name is registered under the worker thread's id. join() makes otherId visible here
    // before it is read.
    std::thread([&] {
        logger->SetCurrentThreadName(QStringLiteral("Worker"));
        otherId = CurrentLogThreadId();
    }).join();
    EXPECT_EQ(manager.GetThreadName(otherId), "Worker");
    // Destroying the logger removes names it gave on other threads as well.
    logger.reset();
    EXPECT_EQ(manager.GetThreadName(otherId), "");
}

TEST(LogManager, FlushWaitsForEveryRecordOfManyProducers)
{
    constexpr int Producers = 8;
    constexpr int PerProducer = 1500;
    TLogManager manager;
    manager.SetMaxAsyncQueueCapacity(4); // producers regularly wait for the worker
    TMemoryLogTarget *target = AddTarget(manager, true);
    std::atomic<int> missing{0};

    std::vector<std::thread> producers;
    for (int p = 0; p < Producers; ++p) {
        producers.emplace_back([&, p] {
            const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("P"));
            for (int i = 0; i < PerProducer; ++i)
                logger->Info(QStringLiteral("{0}:{1}"), {p, i});
            // Each producer flushes and then checks for its own last record, so FlushAsync called
            // from any thread must wait for records queued before the call.
            manager.FlushAsync();
            if (!target->Contains(QStringLiteral("%1:%2").arg(p).arg(PerProducer - 1)))
                ++missing;
        });
    }
    for (std::thread &producer : producers)
        producer.join();
    EXPECT_EQ(missing, 0);

    // Nothing dropped, and each producer's records in the order it made them.
    const QStringList texts = target->Texts();
    ASSERT_EQ(texts.size(), Producers * PerProducer);
    // next holds the index expected next from each producer. Records from different producers may
    // interleave, but each producer's "p:i" texts must count up 0, 1, 2, and so on.
    std::vector<int> next(Producers, 0);
    for (const QString &text : texts) {
        const int p = text.section(QLatin1Char(':'), 0, 0).toInt();
        ASSERT_EQ(text.section(QLatin1Char(':'), 1).toInt(), next[p]++) << text.toStdString();
    }
}

TEST(LogManager, CapacityBelowOneCountsAsOne)
{
    TLogManager manager;
    // A capacity of 0 is stored as 1. All 100 records still arrive, so a full queue makes the
    // caller wait rather than drop records.
    manager.SetMaxAsyncQueueCapacity(0);
    EXPECT_EQ(manager.MaxAsyncQueueCapacity(), 1);
    TMemoryLogTarget *target = AddTarget(manager, true);
    const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("L"));
    for (int i = 0; i < 100; ++i)
        logger->Info(QString::number(i));
    manager.FlushAsync();
    EXPECT_EQ(target->Texts().size(), 100);
}

TEST(LogManager, LoggerWithoutManagerLogsNothing)
{
    // With a null manager, logging is ignored, but the logger still keeps its own thread name.
    TLogger logger(nullptr, QStringLiteral("L"));
    logger.SetCurrentThreadName(QStringLiteral("T"));
    logger.Error(QStringLiteral("ignored"));
    EXPECT_EQ(logger.ThreadName(), "T");
}
