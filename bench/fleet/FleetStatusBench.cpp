// "zorv740-cli status --all" over a fleet of stand-in registers served by
// one stand-in process on consecutive loopback ports, each taking 20 ms over
// an answer as a register on a shop's network does (a stand-in answering at
// once shows only this machine's processing): one register at a time
// beside 16 at once (50 registers), and the whole 500 with 16 and 64 at
// once. Real time of the whole command, as a user waits for it.
//
// "zorv740-cli firmware" of a 20 MiB image over one register and over 16
// at once: the command's peak resident memory (peak_MB), which with one
// image shared by every job grows little with the registers.
#include "StandInFleet.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

extern char **environ;

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int AnswerDelayMs = 20;

bool Status(const TStandInFleet &fleet, int jobs)
{
    return fleet.Cli({u"status"_s, u"--all"_s, u"--json"_s, u"--jobs"_s, QString::number(jobs)});
}

// One firmware update of every register of the fleet with the image; the
// peak resident memory of the command, nothing when it did not end well.
std::optional<qint64> Firmware(const TStandInFleet &fleet, int jobs, const QString &image)
{
    const QByteArray program = QByteArrayLiteral(ZORV_CLI_PATH);
    std::vector<QByteArray> arguments = {program, "firmware", QFile::encodeName(image), "--all", "--json", "--jobs",
                                         QByteArray::number(jobs), "--settings", QFile::encodeName(fleet.SettingsFile())};
    std::vector<QByteArray> environment = {"XDG_CONFIG_HOME=" + QFile::encodeName(fleet.Path(u"config"_s)),
                                           "XDG_DATA_HOME=" + QFile::encodeName(fleet.Path(u"data"_s))};
    for (char **variable = environ; *variable; ++variable)
        if (!QByteArray(*variable).startsWith("XDG_CONFIG_HOME=") && !QByteArray(*variable).startsWith("XDG_DATA_HOME="))
            environment.emplace_back(*variable);
    std::vector<char *> argv, envp;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    for (QByteArray &variable : environment)
        envp.push_back(variable.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // A child of its own, so that its peak alone is read.
    const pid_t child = fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return qint64(usage.ru_maxrss) * 1024;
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

void FirmwareAll(benchmark::State &state)
{
    constexpr qint64 ImageSize = 20 * 1024 * 1024;
    const int registers = int(state.range(0));
    const TStandInFleet &fleet = FleetOf(registers);
    const QString image = fleet.Path(u"740RU300.bin"_s);
    QFile file(image);
    if (!file.exists() && (!file.open(QIODevice::WriteOnly) || !file.resize(ImageSize))) {
        state.SkipWithError("no image");
        return;
    }
    file.close();
    std::optional<qint64> peak;
    for (auto _ : state)
        if (!(peak = Firmware(fleet, registers, image)))
            state.SkipWithError("firmware --all failed");
    if (peak) {
        state.counters["peak_MB"] = double(*peak) / (1024 * 1024);
        state.counters["MB/s"] =
            benchmark::Counter(double(ImageSize) * registers * double(state.iterations()), benchmark::Counter::kIsRate);
    }
}

BENCHMARK(FirmwareAll)
    ->ArgNames({"registers"})
    ->Arg(1)
    ->Arg(16)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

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
