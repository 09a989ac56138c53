/*
 * Collects a run's results as snapshots and per-address attempts, and writes them to the history
 * in one RecordBatch call once Size attempts have gathered or when Flush is called. A caller must
 * call Flush at the end, or the last partial batch is never written. Messages go into a list the
 * caller owns and the batch holds by reference, so that list must outlive the batch. Without a
 * history, both Add and Flush return at once.
 */
#include "fleet/FleetHistoryBatch.h"

#include "fleet/FleetRunner.h"

using namespace Qt::Literals::StringLiterals;

// errors is stored as a reference, not copied, so messages land in the caller's list.
TFleetHistoryBatch::TFleetHistoryBatch(TFleetHistory *history, const QString &source, QStringList &errors)
    : FHistory(history), FSource(source), FErrors(errors)
{
}

void TFleetHistoryBatch::Add(const TFleetResult &result)
{
    if (!FHistory)
        return;
    // A snapshot proves the answer; a failure is what the address said. A
    // snapshot the history cannot key stays out, not the batch with it.
    const bool keyed = result.Ok && result.Snapshot && !result.Snapshot->KktNum.trimmed().isEmpty();
    // A snapshot is kept only with both a non-blank factory number and a valid time; otherwise the
    // answer counts as not given.
    const bool answered = keyed && result.Snapshot->TakenAt.isValid();
    if (answered)
        FSnapshots.append(*result.Snapshot);
    else if (result.Ok) {
        const QString error = u"ККТ %1 не сообщила заводской номер или время, снимок не записан"_s.arg(
            result.Target.Address());
        FErrors.append(error);
    }
    // Each result that reaches here adds exactly one attempt, answered or not; a failed result
    // carries its own error message.
    FAttempts.append({.Address = result.Target.Address(),
                      .At = QDateTime::currentDateTimeUtc(),
                      .Source = FSource,
                      .KktNum = answered ? result.Snapshot->KktNum : QString(),
                      .Answered = answered,
                      .Error = answered ? QString()
                                        : result.Ok ? u"нет заводского номера в ответе"_s
                                                    : result.ErrorMessage});
    // With Size at 64, the 64th attempt triggers the write, and the buffers start over.
    if (FAttempts.size() >= Size)
        Flush();
}

void TFleetHistoryBatch::Flush()
{
    if (!FHistory || FAttempts.isEmpty())
        return;
    // The same history error is added only once, so a database that fails every batch yields one
    // message.
    if (!FHistory->RecordBatch(FSnapshots, FAttempts) && !FErrors.contains(FHistory->ErrorText()))
        FErrors.append(FHistory->ErrorText());
    // The buffers are emptied whether or not the write succeeded, so a failed batch is not retried
    // with the next one.
    FSnapshots.clear();
    FAttempts.clear();
}
