#pragma once

#include "common/ByName.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetTarget.h"
#include "health/HealthFindings.h"
#include "protocol/ConnectionParams.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TFleetSession;
class TFleetStop;

// What one command did on one register.
struct TFleetResult
{
    TByName ByName = TByName();
    TFleetTarget Target = {};
    QString KktNum = {};   // factory number, once the register told it
    bool Ok = false;
    int ErrorCode = 0;
    QString ErrorMessage = {}; // with the headline of a failed connection or session before it
    QString Outcome = {};      // how a command whose answer was lost ended
    nlohmann::ordered_json Data = nlohmann::ordered_json::object();
    QString Summary = {};      // the one line of the table
    QString Text = {};         // a long text (a document) shown below the table
    QList<THealthFinding> Findings = {}; // health: the verdict of every check
    std::shared_ptr<const THealthReading> Reading = {}; // health: what the register told
    std::optional<TFleetSnapshot> Snapshot = {}; // what the history keeps of it
};

// One command on one register: true when it succeeded. On false the
// runner takes the error from the session.
using TFleetTask = std::function<bool(TFleetSession &, TFleetResult &)>;

// In which order results are handed over: the targets' (each as soon as it
// and every one before it are done: a table in list order), or as they come.
enum class TFleetOrder { Targets, Arrival };

// Runs a command over registers, at most Jobs at a time, each on a thread
// of its own with its own client; a failing register never stops the
// others. Results are handed over on the calling thread in the Order asked.
class TFleetRunner
{
public:
    static constexpr int DefaultJobs = 16;

    struct TOptions
    {
        TByName ByName = TByName();
        int Jobs = DefaultJobs;
        TConnectionParams Connection = {}; // timeouts and trace; the address comes from each target
        std::function<void(const TFleetResult &)> Done = {};
        // Now and then while work goes on: results in so far, failures among them.
        std::function<void(int done, int failed)> Progress = {};
        // Set from another thread: registers not yet begun are left out
        // (their results say so) and the exchanges under way abandoned.
        TFleetStop *Stop = nullptr;
        TFleetOrder Order = TFleetOrder::Targets;
    };

    static void Run(const QList<TFleetTarget> &targets, const TFleetTask &task, const TOptions &options);
    // One register, on the calling thread.
    static TFleetResult RunOne(const TFleetTarget &target, const TFleetTask &task, const TConnectionParams &base,
                               TFleetStop *stop = nullptr);
};
