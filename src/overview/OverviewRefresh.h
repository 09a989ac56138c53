#pragma once

#include "common/ByName.h"
#include "fleet/FleetCommands.h"
#include "fleet/FleetStop.h"
#include "overview/OverviewRow.h"
#include "protocol/ConnectionParams.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// Reads every register of a list in the background with the command-line
// tool's "health": at most Jobs at once, each with its own client, each
// row handed over as soon as its register has answered (or failed); the
// history, when one is named, gives each row the previous reading and,
// when asked, keeps the new one. The callbacks run on the refresh's own
// thread; the caller moves what they hand over to where it shows it.
class TOverviewRefresh
{
public:
    struct TOptions
    {
        TByName ByName = TByName();
        int Jobs = TFleetRunner::DefaultJobs;
        TConnectionParams Connection = {}; // timeouts and trace; the address comes from each register
        TFleetContext Context = {};
        QString HistoryLocation = {}; // empty: no history
        bool WriteHistory = false;
        std::function<void(const TOverviewRow &row)> RowRead = {};
        // After the last row; historyError: why the history could not be used, if so.
        std::function<void(const QString &historyError)> Finished = {};
    };

    TOverviewRefresh() = default;
    // Stops a refresh under way and waits for it.
    ~TOverviewRefresh();
    TOverviewRefresh(const TOverviewRefresh &) = delete;
    TOverviewRefresh &operator=(const TOverviewRefresh &) = delete;

    // False while one is running.
    bool Start(const QList<TFleetTarget> &targets, const TOptions &options);
    // Registers not yet begun are left out, exchanges under way abandoned;
    // returns at once, Finished follows.
    void Stop();
    // Waits until the refresh has ended (its Finished has run).
    void Wait();
    bool Running() const { return FRunning; }

private:
    // Why the history could not be used; empty when it could or none was named.
    static QString Run(const QList<TFleetTarget> &targets, const TOptions &options, TFleetStop &stop);

    std::unique_ptr<TFleetStop> FStop;
    std::thread FThread;
    std::atomic<bool> FRunning = false;
};
