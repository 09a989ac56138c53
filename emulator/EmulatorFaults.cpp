/*
 * Holds the fault switches and the traffic record under one mutex, so test threads can set them
 * while the server thread reads them for each request. Refusals are keyed by command name. Drops
 * are kept in arming order; TakeDrop counts requests against them and removes a drop when it
 * fires.
 */
#include "emulator/EmulatorFaults.h"

void TEmulatorFaults::SetAnswerDelayMs(int ms)
{
    QMutexLocker lock(&FMutex);
    // Negative delays become 0, which the answer path treats as answering at once.
    FAnswerDelayMs = qMax(0, ms);
}

int TEmulatorFaults::AnswerDelayMs() const
{
    QMutexLocker lock(&FMutex);
    return FAnswerDelayMs;
}

void TEmulatorFaults::SetAnswerMode(TAnswerMode mode)
{
    QMutexLocker lock(&FMutex);
    FAnswerMode = mode;
}

TAnswerMode TEmulatorFaults::AnswerMode() const
{
    QMutexLocker lock(&FMutex);
    return FAnswerMode;
}

void TEmulatorFaults::RefuseCommand(const QString &command, int code, const QString &text)
{
    QMutexLocker lock(&FMutex);
    // A second refusal for the same command replaces the first.
    FRefusals.insert(command, {code, text});
}

void TEmulatorFaults::ClearRefusals()
{
    QMutexLocker lock(&FMutex);
    FRefusals.clear();
}

std::optional<TRefusal> TEmulatorFaults::RefusalFor(const QString &command) const
{
    QMutexLocker lock(&FMutex);
    const auto it = FRefusals.constFind(command);
    if (it == FRefusals.constEnd())
        return std::nullopt;
    return *it;
}

void TEmulatorFaults::DropConnection(const TConnectionDrop &drop)
{
    QMutexLocker lock(&FMutex);
    FDrops.append(drop);
    // The counter is reset so that counting starts at arming, even for a copy of a drop already
    // counted.
    FDrops.last().Seen = 0;
}

std::optional<TConnectionDrop> TEmulatorFaults::TakeDrop(const QString &command)
{
    QMutexLocker lock(&FMutex);
    // The loop stops at the first drop that fires, so later drops for the same command miss that
    // request. With A (Occurrence 1) and B (Occurrence 2) armed, A fires on the first request and
    // B on the third. An Occurrence of 1 or less fires on the next request.
    for (qsizetype i = 0; i < FDrops.size(); ++i) {
        TConnectionDrop &drop = FDrops[i];
        if (drop.Command == command && ++drop.Seen >= drop.Occurrence)
            return FDrops.takeAt(i);
    }
    return std::nullopt;
}

void TEmulatorFaults::Reset()
{
    QMutexLocker lock(&FMutex);
    // Traffic counters are left untouched here; ClearTraffic resets them.
    FAnswerDelayMs = 0;
    FAnswerMode = amNormal;
    FRefusals.clear();
    FDrops.clear();
}

int TEmulatorFaults::RequestCount() const
{
    QMutexLocker lock(&FMutex);
    return FRequestCount;
}

TJsonValue TEmulatorFaults::LastRequest() const
{
    QMutexLocker lock(&FMutex);
    return FLastRequest;
}

QStringList TEmulatorFaults::Commands() const
{
    QMutexLocker lock(&FMutex);
    return FCommands;
}

int TEmulatorFaults::ConnectionCount() const
{
    QMutexLocker lock(&FMutex);
    return FConnectionCount;
}

void TEmulatorFaults::ClearTraffic()
{
    QMutexLocker lock(&FMutex);
    FRequestCount = 0;
    // Back to JSON null, the same value kept for a body that was not JSON.
    FLastRequest = nullptr;
    FCommands.clear();
    FConnectionCount = 0;
}

void TEmulatorFaults::CountRequest(const QString &command)
{
    QMutexLocker lock(&FMutex);
    ++FRequestCount;
    // Frames without a command name still count, so Commands can be shorter than RequestCount.
    if (!command.isEmpty())
        FCommands.append(command);
}

void TEmulatorFaults::KeepLastRequest(TJsonValue request)
{
    QMutexLocker lock(&FMutex);
    FLastRequest = std::move(request);
}

void TEmulatorFaults::RecordConnection()
{
    QMutexLocker lock(&FMutex);
    ++FConnectionCount;
}
