// Trace-like lines per second: our manager with an asynchronous file target
// beside spdlog's asynchronous file logger. Each measured iteration logs one
// batch and waits until the whole batch is in the file.

#include "logging/FileLogTarget.h"
#include "logging/LogManager.h"
#include "logging/Logger.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <spdlog/async.h>
#include <spdlog/async_logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>

#include <condition_variable>
#include <mutex>

namespace {

constexpr int BatchLines = 1000;
constexpr int QueueCapacity = 5000;

// About 200 bytes, shaped like a traced request.
const char TraceLine[] = "[12:00:00.123] -> ECR\r\n"
                         "{\r\n  \"command\": \"GetStatus\",\r\n  \"sessionKey\": \"3f2a9c1e-77b0-4d1a-9e55-0c4b2d8a1f60\",\r\n"
                         "  \"auth\": \"********\",\r\n  \"params\": {\"fiscalDocNum\": 12345, \"name\": \"Кассир\"}\r\n}\r\n";
// sizeof counts the terminating NUL, so sizeof + 1 equals strlen + 2: the text plus the CR LF each
// record ends with.
constexpr qint64 LineBytes = qint64(sizeof(TraceLine)) + 1; // text + CR LF

// Reported beside the speed: 1 when every line reached the file.
void ReportWritten(benchmark::State &state, const QString &fileName)
{
    // For example, 10 iterations expect 10 × 1000 × LineBytes bytes; a file of exactly that size
    // gives a written value of 1.
    const double expected = double(state.iterations()) * BatchLines * LineBytes;
    state.counters["written"] = double(QFileInfo(fileName).size()) / expected;
    state.SetItemsProcessed(state.iterations() * BatchLines);
    state.SetBytesProcessed(state.iterations() * BatchLines * LineBytes);
}

void BM_TLogManagerFileTarget(benchmark::State &state)
{
    QTemporaryDir dir;
    TLogManager manager;
    // This is the same capacity as spdlog's pool below, so both queues hold five batches of 1000
    // lines.
    manager.SetMaxAsyncQueueCapacity(QueueCapacity);
    auto target = std::make_unique<TFileLogTarget>(true);
    target->SetLogFilePath(dir.filePath(QStringLiteral("trace.log")));
    target->SetMaxLogLevel(lvlTrace);
    // Without alignment, case changes or decoration, each record is the bare line, as spdlog's
    // "%v" pattern writes it. ReportWritten's expected size relies on this.
    target->SetLogLevelAllign(false);
    target->SetLogLevelInUppercase(false);
    target->SetLogRecordFormat(QStringLiteral("{message}"));
    manager.AddLogTarget(std::move(target));
    const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("M"));
    logger->SetCurrentThreadName(QStringLiteral("MainThread"));
    const QString line = QString::fromUtf8(TraceLine);

    for (auto _ : state) {
        for (int i = 0; i < BatchLines; ++i)
            logger->Error(line);
        // Each iteration ends on this flush, so its time covers writing the batch to the file, not
        // just queueing it.
        manager.FlushAsync();
    }
    ReportWritten(state, dir.filePath(QStringLiteral("trace.log")));
}
BENCHMARK(BM_TLogManagerFileTarget)->Unit(benchmark::kMillisecond)->UseRealTime();

// spdlog's file sink, telling the benchmark when a flush has reached it (the
// async flush request is queued behind every earlier line).
class TFlushSignallingFileSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    // The inner sink is the single-threaded variant because base_sink already holds its own mutex
    // around every call to the overrides below.
    explicit TFlushSignallingFileSink(const std::string &fileName) : FFile(fileName) {}

    void WaitForFlush(int count)
    {
        std::unique_lock lock(FSignalLock);
        // The predicate compares against a running count, so spurious wakeups are ignored. A flush
        // that finished before the wait began is still seen.
        FFlushed.wait(lock, [&] { return FFlushCount >= count; });
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override { FFile.log(msg); }
    void flush_() override
    {
        FFile.flush();
        // Only the counter is guarded here; the file flush above already runs under base_sink's
        // mutex.
        const std::lock_guard lock(FSignalLock);
        ++FFlushCount;
        FFlushed.notify_all();
    }
    void set_pattern_(const std::string &pattern) override { FFile.set_pattern(pattern); }
    void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override { FFile.set_formatter(std::move(formatter)); }

private:
    spdlog::sinks::basic_file_sink_st FFile;
    std::mutex FSignalLock;
    std::condition_variable FFlushed;
    int FFlushCount = 0;
};

void BM_SpdlogAsyncFile(benchmark::State &state)
{
    QTemporaryDir dir;
    auto sink = std::make_shared<TFlushSignallingFileSink>(dir.filePath(QStringLiteral("trace.log")).toStdString());
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%v", spdlog::pattern_time_type::local, "\r\n"));
    // The pool has a queue of QueueCapacity messages and one worker thread. The block policy makes
    // error() wait when the queue is full instead of dropping lines, which keeps written at 1.
    auto pool = std::make_shared<spdlog::details::thread_pool>(QueueCapacity, 1);
    auto logger = std::make_shared<spdlog::async_logger>("M", sink, pool, spdlog::async_overflow_policy::block);
    logger->set_level(spdlog::level::trace);
    const std::string line = TraceLine;

    // The n-th iteration waits for the n-th flush, since the counter in the sink never resets.
    int flushes = 0;
    for (auto _ : state) {
        for (int i = 0; i < BatchLines; ++i)
            logger->error(line);
        logger->flush();
        sink->WaitForFlush(++flushes);
    }
    ReportWritten(state, dir.filePath(QStringLiteral("trace.log")));
}
BENCHMARK(BM_SpdlogAsyncFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
