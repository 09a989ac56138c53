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
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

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

// N stand-in registers and a settings file that lists them.
class TFleet
{
public:
    explicit TFleet(int registers)
    {
        FEmulator.start(QStringLiteral(ZORV_EMULATOR_PATH),
                        {u"--port"_s, u"0"_s, u"--registers"_s, QString::number(registers), u"--admin-password"_s,
                         u"bench-30"_s, u"--answer-delay"_s, QString::number(AnswerDelayMs)});
        QString text = u"[KKTList]\nCount="_s + QString::number(registers) + u'\n';
        for (int i = 1; i <= registers; ++i) {
            while (!FEmulator.canReadLine() && FEmulator.waitForReadyRead(10000)) {
            }
            const QString line = QString::fromUtf8(FEmulator.readLine()).trimmed();
            const QString key = u"KKT["_s + QString::number(i) + u"]."_s;
            text += key + u"Name=Касса "_s + QString::number(i) + u'\n' + key + u"IP=127.0.0.1\n"_s + key + u"Port="_s
                    + line.section(u':', -1) + u'\n' + key + u"Login=admin\n"_s + key + u"Pass=bench-30\n"_s + key
                    + u"ConnPass=Talvoni\n"_s;
        }
        QFile settings(SettingsFile());
        if (settings.open(QIODevice::WriteOnly))
            settings.write(text.toUtf8());
    }
    ~TFleet()
    {
        FEmulator.kill();
        FEmulator.waitForFinished();
    }

    QString SettingsFile() const { return FDir.filePath(u"zorv740svc.ini"_s); }

    // One run of the command; false when it did not end well.
    bool Status(int jobs) const
    {
        QProcess cli;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_CONFIG_HOME"_s, FDir.filePath(u"config"_s));
        cli.setProcessEnvironment(environment);
        cli.start(QStringLiteral(ZORV_CLI_PATH), {u"status"_s, u"--all"_s, u"--json"_s, u"--jobs"_s,
                                                  QString::number(jobs), u"--settings"_s, SettingsFile()});
        return cli.waitForFinished(600000) && cli.exitCode() == 0;
    }

    // One firmware update of every register with the image; the peak
    // resident memory of the command, nothing when it did not end well.
    std::optional<qint64> Firmware(int jobs, const QString &image) const
    {
        const QByteArray program = QByteArrayLiteral(ZORV_CLI_PATH);
        std::vector<QByteArray> arguments = {program, "firmware", QFile::encodeName(image), "--all", "--json", "--jobs",
                                             QByteArray::number(jobs), "--settings", QFile::encodeName(SettingsFile())};
        std::vector<QByteArray> environment = {"XDG_CONFIG_HOME=" + QFile::encodeName(FDir.filePath(u"config"_s))};
        for (char **variable = environ; *variable; ++variable)
            if (!QByteArray(*variable).startsWith("XDG_CONFIG_HOME="))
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

    QString TempPath(const QString &name) const { return FDir.filePath(name); }

private:
    QTemporaryDir FDir;
    QProcess FEmulator;
};

TFleet &FleetOf(int registers)
{
    static std::map<int, std::unique_ptr<TFleet>> fleets;
    auto &fleet = fleets[registers];
    if (!fleet) {
        fleet = std::make_unique<TFleet>(registers);
        fleet->Status(64); // the first run stores the list's passwords protected
    }
    return *fleet;
}

void StatusAll(benchmark::State &state)
{
    const int registers = int(state.range(0));
    const int jobs = int(state.range(1));
    const TFleet &fleet = FleetOf(registers);
    for (auto _ : state)
        if (!fleet.Status(jobs))
            state.SkipWithError("status --all failed");
    state.counters["registers/s"] =
        benchmark::Counter(double(registers) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void FirmwareAll(benchmark::State &state)
{
    constexpr qint64 ImageSize = 20 * 1024 * 1024;
    const int registers = int(state.range(0));
    const TFleet &fleet = FleetOf(registers);
    const QString image = fleet.TempPath(u"740RU300.bin"_s);
    QFile file(image);
    if (!file.exists() && (!file.open(QIODevice::WriteOnly) || !file.resize(ImageSize))) {
        state.SkipWithError("no image");
        return;
    }
    file.close();
    std::optional<qint64> peak;
    for (auto _ : state)
        if (!(peak = fleet.Firmware(registers, image)))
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
