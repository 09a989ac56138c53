// "zorv740-cli status --all" over a fleet of stand-in registers served by
// one stand-in process on consecutive loopback ports, each taking 20 ms over
// an answer as a register on a shop's network does (a stand-in answering at
// once shows only this machine's processing): one register at a time
// beside 16 at once (50 registers), and the whole 500 with 16 and 64 at
// once. Real time of the whole command, as a user waits for it.
#include "StandInFleet.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int AnswerDelayMs = 20;

bool Status(const TStandInFleet &fleet, int jobs)
{
    return fleet.Cli({u"status"_s, u"--all"_s, u"--json"_s, u"--jobs"_s, QString::number(jobs)});
}

TStandInFleet &FleetOf(int registers)
{
    static std::map<int, std::unique_ptr<TStandInFleet>> fleets;
    auto &fleet = fleets[registers];
    if (!fleet) {
        fleet = std::make_unique<TStandInFleet>(registers, AnswerDelayMs);
        Status(*fleet, 64); // the first run stores the list's passwords protected
    }
    return *fleet;
}

void StatusAll(benchmark::State &state)
{
    const int registers = int(state.range(0));
    const int jobs = int(state.range(1));
    const TStandInFleet &fleet = FleetOf(registers);
    for (auto _ : state)
        if (!Status(fleet, jobs))
            state.SkipWithError("status --all failed");
    state.counters["registers/s"] =
        benchmark::Counter(double(registers) * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(StatusAll)
    ->ArgNames({"registers", "jobs"})
    ->Args({50, 1})
    ->Args({50, 16})
    ->Args({500, 16})
    ->Args({500, 64})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
