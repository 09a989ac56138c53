/*
 * Runs one health read of a register list on a worker thread at a time. Start launches it with a
 * fresh stop token. Run opens the optional history and hands each result through RowRead, and
 * Finished reports after FRunning drops. Stop and Wait let the owner cut the read short and join
 * the thread, as the destructor does.
 */
#include "overview/OverviewRefresh.h"

#include "fleet/FleetHistory.h"

using namespace Qt::Literals::StringLiterals;

TOverviewRefresh::~TOverviewRefresh()
{
    Stop();
    Wait();
}

bool TOverviewRefresh::Start(const QList<TFleetTarget> &targets, const TOptions &options)
{
    if (FRunning)
        return false;
    // Joins the ended thread of the previous refresh; a std::thread that is still joinable would
    // terminate the program when it is reassigned below.
    Wait(); // the thread of the refresh before, which has ended
    FStop = std::make_unique<TFleetStop>();
    FRunning = true;
    FThread = std::thread([this, targets, options, stop = FStop.get()] {
        const QString historyError = Run(targets, options, *stop);
        FRunning = false;
        if (options.Finished)
            options.Finished(historyError);
    });
    return true;
}

void TOverviewRefresh::Stop()
{
    if (FStop)
        FStop->Request();
}

void TOverviewRefresh::Wait()
{
    if (FThread.joinable())
        FThread.join();
}

QString TOverviewRefresh::Run(const QList<TFleetTarget> &targets, const TOptions &options, TFleetStop &stop)
{
    // The database's connection belongs to this thread.
    std::unique_ptr<TFleetHistory> history;
    QString historyError;
    if (!options.HistoryLocation.isEmpty()) {
        history = std::make_unique<TFleetHistory>();
        if (!history->Open(options.HistoryLocation)) {
            historyError = history->ErrorText();
            // A history that fails to open is dropped, so rows are still read, without previous
            // figures, and the error reaches Finished.
            history.reset();
        }
    }
    const auto done = [&](const TFleetResult &result) {
        std::optional<TFleetSnapshot> previous;
        QList<TFleetSnapshot> latest;
        if (history && !result.KktNum.isEmpty() && history->History(result.KktNum, 1, latest) && !latest.isEmpty())
            previous = latest.first();
        // Only the first error is kept, so a later write failure does not overwrite an open
        // failure or an earlier write error.
        if (history && options.WriteHistory && result.Snapshot && !history->Record(*result.Snapshot)
            && historyError.isEmpty())
            historyError = history->ErrorText();
        if (options.RowRead)
            options.RowRead(OverviewRowOf(result, previous, options.Context.Now()));
    };
    TFleetRunner::Run(targets, TFleetCommands::Health(options.Context),
                      {.Jobs = options.Jobs, .Connection = options.Connection, .Done = done, .Stop = &stop,
                       .Order = TFleetOrder::Arrival});
    return historyError;
}
