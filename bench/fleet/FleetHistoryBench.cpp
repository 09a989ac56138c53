// The history database on an SQLite file beside a PostgreSQL server on a
// Unix socket (a throwaway one, fsync off; the SQLite file in WAL with
// NORMAL synchronisation does not sync at commit either): one snapshot
// written alone beside a batch of a run's results in one transaction, and
// the due list of a fleet of 500 registers with 20 snapshots each. Real time, since PostgreSQL works in another process.
#include "PgThrowaway.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetHistoryBatch.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

enum class TBackend { Sqlite, Postgres };

constexpr int FleetRegisters = 500;
constexpr int SnapshotsPerRegister = 20;
constexpr int DueDays = 30;
const QDateTime Start = QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC);

// About 600 bytes, shaped like the data of a "health" run.
const QString HealthData =
    uR"({"model":"Зорвик-740Ф","fnNumber":"7380440700000001","fnExpiry":"2026-01-31","shiftOpen":true,)"
    uR"("unsentDocs":2,"oldestUnsentDoc":"2025-02-27T08:15:00.000Z","findings":[)"
    uR"({"check":"Срок действия ФН","state":"норма","value":"31.01.2026"},)"
    uR"({"check":"Неотправленные документы ОФД","state":"внимание","value":"2, с 27.02.2025"},)"
    uR"({"check":"Уведомления ОИСМ","state":"норма","value":"0"},)"
    uR"({"check":"Связь с ОФД","state":"норма","value":"ofd.example:7777"}]})"_s;

std::unique_ptr<TPgThrowaway> PgServer;

TFleetSnapshot Sample(int serial)
{
    const QDateTime takenAt = Start.addSecs(serial);
    return {.KktNum = u"00000000"_s + QString::number(serial % FleetRegisters).rightJustified(4, u'0'),
            .Name = u"Касса %1"_s.arg(serial % FleetRegisters),
            .Address = u"127.0.%1.%2:49152"_s.arg(serial % FleetRegisters / 250).arg(serial % 250 + 1),
            .Model = u"Зорвик-740Ф"_s,
            .TakenAt = takenAt,
            .Source = u"engineer-pc"_s,
            .Kind = u"health"_s,
            .Worst = u"внимание"_s,
            .FnExpiry = takenAt.date().addDays(serial % 400),
            .UnsentDocs = serial % 3,
            .OldestUnsentDoc = serial % 3 ? std::optional(takenAt.addDays(-(serial % 28))) : std::nullopt,
            .Data = HealthData};
}

// A fresh empty database of the backend; false with the reason.
bool FreshLocation(TBackend backend, QTemporaryDir &folder, QString &location, QString &error)
{
    static int made = 0;
    ++made;
    if (backend == TBackend::Sqlite) {
        location = folder.filePath(u"history-%1.sqlite"_s.arg(made));
        return true;
    }
    if (!PgServer) {
        PgServer = std::make_unique<TPgThrowaway>();
        if (!PgServer->Start()) {
            error = PgServer->ErrorText();
            return false;
        }
    }
    const bool created = PgServer->CreateDatabase(u"bench_%1"_s.arg(made), location);
    error = PgServer->ErrorText();
    return created;
}

bool OpenFresh(benchmark::State &state, TBackend backend, QTemporaryDir &folder, TFleetHistory &history)
{
    QString location;
    QString error;
    if (!FreshLocation(backend, folder, location, error) || !history.Open(location)) {
        state.SkipWithError((error + history.ErrorText()).toStdString().c_str());
        return false;
    }
    return true;
}

void BM_Record(benchmark::State &state, TBackend backend)
{
    QTemporaryDir folder;
    TFleetHistory history;
    if (!OpenFresh(state, backend, folder, history))
        return;
    int serial = 0;
    for (auto _ : state) {
        if (!history.Record(Sample(serial++))) {
            state.SkipWithError(history.ErrorText().toStdString().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// What a run of many registers writes: a batch of snapshots and the
// attempts at their addresses in one transaction. Per snapshot.
void BM_RecordBatch(benchmark::State &state, TBackend backend)
{
    QTemporaryDir folder;
    TFleetHistory history;
    if (!OpenFresh(state, backend, folder, history))
        return;
    int serial = 0;
    for (auto _ : state) {
        QList<TFleetSnapshot> snapshots;
        QList<TFleetAttempt> attempts;
        for (int i = 0; i < TFleetHistoryBatch::Size; ++i) {
            snapshots.append(Sample(serial++));
            attempts.append({.Address = snapshots.last().Address, .At = snapshots.last().TakenAt,
                             .KktNum = snapshots.last().KktNum, .Answered = true});
        }
        if (!history.RecordBatch(snapshots, attempts)) {
            state.SkipWithError(history.ErrorText().toStdString().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * TFleetHistoryBatch::Size);
}

struct TFilledFleet
{
    QTemporaryDir Folder;
    QString Location;
};

// The fleet of FleetRegisters × SnapshotsPerRegister, filled once per
// backend: the runs that look for the iteration count reuse it.
bool FilledFleet(TBackend backend, QString &location, QString &error)
{
    static std::map<TBackend, std::unique_ptr<TFilledFleet>> fleets;
    std::unique_ptr<TFilledFleet> &fleet = fleets[backend];
    if (!fleet) {
        auto filling = std::make_unique<TFilledFleet>();
        TFleetHistory history;
        if (!FreshLocation(backend, filling->Folder, filling->Location, error))
            return false;
        if (!history.Open(filling->Location)) {
            error = history.ErrorText();
            return false;
        }
        for (int serial = 0; serial < FleetRegisters * SnapshotsPerRegister; ++serial)
            if (!history.Record(Sample(serial))) {
                error = history.ErrorText();
                return false;
            }
        fleet = std::move(filling);
    }
    location = fleet->Location;
    return true;
}

void BM_Due(benchmark::State &state, TBackend backend)
{
    QString location;
    QString error;
    TFleetHistory history;
    if (!FilledFleet(backend, location, error) || !history.Open(location)) {
        state.SkipWithError((error + history.ErrorText()).toStdString().c_str());
        return;
    }
    const QDateTime now = Start.addDays(1);
    QList<TFleetDue> due;
    for (auto _ : state) {
        if (!history.Due(DueDays, now, due)) {
            state.SkipWithError(history.ErrorText().toStdString().c_str());
            return;
        }
    }
    state.counters["due"] = double(due.size());
    state.SetItemsProcessed(state.iterations() * FleetRegisters);
}

} // namespace

BENCHMARK_CAPTURE(BM_Record, SQLite, TBackend::Sqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Record, PostgreSQL, TBackend::Postgres)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordBatch, SQLite, TBackend::Sqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordBatch, PostgreSQL, TBackend::Postgres)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Due, SQLite, TBackend::Sqlite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Due, PostgreSQL, TBackend::Postgres)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PgServer.reset(); // stopped while the application still exists
    return 0;
}
