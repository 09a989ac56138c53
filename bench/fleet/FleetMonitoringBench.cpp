// The nightly check of a chain and what it hands to the monitoring, at a
// chain's scale. "health --all --db" over 1000 stand-in registers that each
// take 20 ms over an answer, beside the network floor (answers per register
// × 20 ms × registers / jobs; the answers counted by timing one register
// with and without the delay); the metrics and the status page over 1000
// registers with 365 snapshots each (a year of nightly runs), cold (the
// history's pages dropped from the page cache) and warm; Chromium
// rendering that page beside an empty one. Real time of whole commands, as
// a user waits for them.
#include "StandInFleet.h"
#include "fleet/FleetHistory.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int AnswerDelayMs = 20;
constexpr int Registers = 1000;
constexpr int Snapshots = 365;

TStandInFleet &FleetOf(int registers, int delayMs)
{
    static std::map<std::pair<int, int>, std::unique_ptr<TStandInFleet>> fleets;
    auto &fleet = fleets[{registers, delayMs}];
    if (!fleet) {
        fleet = std::make_unique<TStandInFleet>(registers, delayMs);
        fleet->Cli({u"status"_s, u"--all"_s, u"--jobs"_s, u"64"_s}); // stores the passwords protected
    }
    return *fleet;
}

double Seconds(const std::function<bool()> &run, bool &ok)
{
    QElapsedTimer timer;
    timer.start();
    ok = run();
    return double(timer.nsecsElapsed()) / 1e9;
}

// The exchanges of one register's check, from the time the delay adds.
int AnswersPerRegister()
{
    static const int answers = [] {
        double least[2] = {1e9, 1e9};
        for (int delayed = 0; delayed < 2; ++delayed) {
            const TStandInFleet &fleet = FleetOf(1, delayed ? AnswerDelayMs : 0);
            for (int i = 0; i < 3; ++i) {
                bool ok = false;
                least[delayed] = std::min(least[delayed], Seconds([&] {
                    return fleet.Cli({u"health"_s, u"--all"_s, u"--jobs"_s, u"1"_s});
                }, ok));
            }
        }
        return int(std::lround((least[1] - least[0]) * 1000.0 / AnswerDelayMs));
    }();
    return answers;
}

void HealthNightly(benchmark::State &state)
{
    const int registers = int(state.range(0));
    const int jobs = int(state.range(1));
    const TStandInFleet &fleet = FleetOf(registers, AnswerDelayMs);
    const int answers = AnswersPerRegister();
    int run = 0;
    for (auto _ : state)
        if (!fleet.Cli({u"health"_s, u"--all"_s, u"--jobs"_s, QString::number(jobs), u"--db"_s,
                        fleet.Path(u"history-%1.sqlite"_s.arg(++run))}))
            state.SkipWithError("health --all --db failed");
    const double floor = double(answers) * AnswerDelayMs / 1000.0 * registers / jobs;
    state.counters["answers"] = answers;
    state.counters["floor_s"] = floor;
    state.counters["registers/s"] =
        benchmark::Counter(double(registers) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A year of nightly checks of the fleet: the data of a real check of a
// stand-in in every snapshot, the queue and the drive moving.
class TYearOfHistory
{
public:
    TYearOfHistory()
    {
        TStandInFleet &fleet = FleetOf(1, 0);
        QByteArray line;
        fleet.Cli({u"health"_s, u"--all"_s, u"--json"_s}, &line);
        const QByteArray data =
            QJsonDocument(QJsonDocument::fromJson(line).object().value(u"data"_s).toObject()).toJson(QJsonDocument::Compact);
        FLocation = FDir.filePath(u"year.sqlite"_s);
        TFleetHistory history;
        if (!history.Open(FLocation))
            return;
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-Snapshots);
        for (int day = 0; day < Snapshots; ++day) {
            QList<TFleetSnapshot> snapshots;
            QList<TFleetAttempt> attempts;
            for (int i = 0; i < Registers; ++i) {
                const QDateTime taken = start.addDays(day).addSecs(i);
                const int unsent = (day + i) % 40 < 30 ? 0 : (day + i) % 40 - 29;
                snapshots.append({.KktNum = u"0740%1"_s.arg(i, 6, 10, QLatin1Char('0')),
                                  .Name = u"Касса %1"_s.arg(i + 1),
                                  .Address = u"127.0.%1.%2:49152"_s.arg(i / 250).arg(i % 250 + 1),
                                  .Model = u"Зорвик-740Ф"_s, .TakenAt = taken, .Source = u"server"_s,
                                  .Kind = u"health"_s, .Worst = u"норма"_s,
                                  .FnExpiry = start.date().addDays(400 + i % 500),
                                  .UnsentDocs = unsent,
                                  .OldestUnsentDoc = unsent ? std::optional(taken.addDays(-unsent)) : std::nullopt,
                                  .Data = QString::fromUtf8(data)});
                attempts.append({.Address = snapshots.last().Address, .At = taken, .Source = u"server"_s,
                                 .KktNum = snapshots.last().KktNum, .Answered = i % 97 != 0,
                                 .Error = i % 97 ? QString() : u"Нет связи с ККТ"_s});
            }
            if (!history.RecordBatch(snapshots, attempts)) {
                FError = history.ErrorText();
                return;
            }
        }
        FReady = true;
    }

    bool Ready() const { return FReady; }
    const QString &Error() const { return FError; }
    const QString &Location() const { return FLocation; }
    QString Path(const QString &name) const { return FDir.filePath(name); }

    // The history's pages out of the page cache, as after a reboot.
    void DropFromCache() const
    {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s}) {
            const int fd = ::open(QFile::encodeName(FLocation + suffix).constData(), O_RDONLY);
            if (fd < 0)
                continue;
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }

private:
    QTemporaryDir FDir;
    QString FLocation;
    QString FError;
    bool FReady = false;
};

const TYearOfHistory &Year()
{
    static const TYearOfHistory year;
    return year;
}

void Export(benchmark::State &state, const QStringList &arguments, bool cold)
{
    const TYearOfHistory &year = Year();
    if (!year.Ready()) {
        state.SkipWithError(("the history could not be filled: " + year.Error()).toStdString().c_str());
        return;
    }
    const TStandInFleet &fleet = FleetOf(1, 0);
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            year.DropFromCache();
            state.ResumeTiming();
        }
        if (!fleet.Cli(QStringList(arguments) << u"--db"_s << year.Location()))
            state.SkipWithError("the export failed");
    }
    state.counters["registers"] = Registers;
    state.counters["snapshots"] = double(Registers) * Snapshots;
}

void Metrics(benchmark::State &state)
{
    Export(state, {u"metrics"_s, u"--out"_s, Year().Path(u"fleet.prom"_s)}, state.range(0) != 0);
}

void Dashboard(benchmark::State &state)
{
    Export(state, {u"dashboard"_s, u"--out"_s, Year().Path(u"page"_s)}, state.range(0) != 0);
}

// Chromium loads the page and paints it into a screenshot; an empty page
// is the browser's own start.
void ChromiumRender(benchmark::State &state)
{
    const QString chromium = QStandardPaths::findExecutable(u"chromium"_s);
    if (chromium.isEmpty()) {
        state.SkipWithError("chromium is not installed");
        return;
    }
    const bool empty = state.range(0) == 0;
    QString page = Year().Path(u"empty.html"_s);
    if (empty) {
        QFile file(page);
        if (file.open(QIODevice::WriteOnly))
            file.write("<!DOCTYPE html><html><body></body></html>");
    } else {
        page = Year().Path(u"page/index.html"_s);
        if (!QFile::exists(page))
            FleetOf(1, 0).Cli({u"dashboard"_s, u"--db"_s, Year().Location(), u"--out"_s, Year().Path(u"page"_s)});
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir profile;
        state.ResumeTiming();
        QProcess browser;
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.start(chromium, {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--disable-quic"_s,
                                 u"--no-first-run"_s, u"--disable-background-networking"_s,
                                 u"--disable-component-update"_s, u"--disable-sync"_s,
                                 u"--user-data-dir="_s + profile.path(), u"--window-size=1400,900"_s,
                                 u"--screenshot="_s + profile.filePath(u"shot.png"_s),
                                 QUrl::fromLocalFile(page).toString()});
        if (!browser.waitForFinished(120000) || !QFile::exists(profile.filePath(u"shot.png"_s)))
            state.SkipWithError("chromium made no screenshot");
    }
    state.counters["page_MB"] = double(QFile(page).size()) / 1e6;
}

} // namespace

BENCHMARK(HealthNightly)
    ->ArgNames({"registers", "jobs"})
    ->Args({Registers, 16})
    ->Args({Registers, 64})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(Metrics)->ArgNames({"cold"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Dashboard)->ArgNames({"cold"})->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ChromiumRender)->ArgNames({"page"})->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
