// "Обновить" on "Обзор касс" over a shop's registers, each taking 20 ms over
// an answer as a register on a shop's network does, served by one stand-in
// process on consecutive loopback ports: from the click until the last row
// is in, in the window as a user has it (offscreen). Beside it the floor
// of the network: one register read alone, times the rounds the registers
// need at DefaultJobs at once. max_stall_ms: the longest gap of a 10 ms
// heartbeat on the user-interface thread during the refresh.
#include "WindowProbes.h"
#include "app/MainForm.h"
#include "fleet/FleetRunner.h"
#include "overview/ui/OverviewModel.h"
#include "overview/ui/OverviewPage.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/UiWaiter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int AnswerDelayMs = 20;

// A stand-in process serving N registers and a window listing them.
class TShop
{
public:
    explicit TShop(int registers)
        : FSettings(FDir.filePath(u"zorv740svc.ini"_s),
                    std::make_shared<TAesGcmSecretProtector>(FDir.filePath(u"secret.key"_s)))
    {
        FEmulator.start(QStringLiteral(ZORV_EMULATOR_PATH),
                        {u"--port"_s, u"0"_s, u"--registers"_s, QString::number(registers), u"--answer-delay"_s,
                         QString::number(AnswerDelayMs)});
        QList<TKktEntry> entries;
        for (int i = 1; i <= registers; ++i) {
            while (!FEmulator.canReadLine() && FEmulator.waitForReadyRead(10000)) {
            }
            const int port = QString::fromUtf8(FEmulator.readLine()).trimmed().section(u':', -1).toInt();
            entries.append({u"Касса "_s + QString::number(i), u"127.0.0.1"_s, port, u"Talvoni"_s, u"admin"_s, u"30"_s});
        }
        TKktList::WriteAll(FSettings, entries);
        const TProgramPaths paths{FDir.path() + u"/"_s, FDir.path() + u"/"_s};
        FForm = std::make_unique<TMainForm>(FSettings, paths, TAppServices{&FDialogs, &FWaiter});
        FForm->show();
        FForm->SelectPage(ptOverview);
        FPage = dynamic_cast<TOverviewPage *>(FForm->Page(ptOverview));
        Await(); // the first showing's read
    }
    ~TShop()
    {
        FForm.reset();
        FEmulator.kill();
        FEmulator.waitForFinished();
    }

    // One refresh from the click to the last row; the longest stall of
    // the window meanwhile.
    qint64 Refresh(qint64 &stallMs)
    {
        THeartbeat heartbeat;
        QElapsedTimer clock;
        clock.start();
        FForm->findChild<QPushButton *>(u"OverviewRefreshButton"_s)->click();
        Await();
        const qint64 elapsed = clock.elapsed();
        stallMs = heartbeat.Longest();
        return elapsed;
    }

    bool AllRead() const { return FPage->Model().Failed() == 0 && FPage->Model().Done() == FPage->Model().rowCount(); }

private:
    void Await()
    {
        while (FPage->Refresh().Running())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        FPage->Refresh().Wait();
        QApplication::processEvents();
    }

    QTemporaryDir FDir;
    QProcess FEmulator;
    TSettings FSettings;
    TSilentDialogs FDialogs;
    TUiWaiter FWaiter;
    std::unique_ptr<TMainForm> FForm;
    TOverviewPage *FPage = nullptr;
};

// The shops made so far; ended in main, while the application object lives
// (a window outlives it badly, and the stand-in processes must not outlive us).
std::map<int, std::unique_ptr<TShop>> &Shops()
{
    static std::map<int, std::unique_ptr<TShop>> shops;
    return shops;
}

TShop &ShopOf(int registers)
{
    auto &shop = Shops()[registers];
    if (!shop)
        shop = std::make_unique<TShop>(registers);
    return *shop;
}

// The time one register alone takes: the floor's unit.
double OneRegisterMs()
{
    static const double ms = [] {
        qint64 stall = 0;
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i)
            best = std::min(best, ShopOf(1).Refresh(stall));
        return double(best);
    }();
    return ms;
}

void BM_OverviewRefresh(benchmark::State &state)
{
    const int registers = int(state.range(0));
    const double floorMs = OneRegisterMs() * std::ceil(double(registers) / TFleetRunner::DefaultJobs);
    TShop &shop = ShopOf(registers);
    qint64 worstStall = 0;
    for (auto _ : state) {
        qint64 stall = 0;
        const qint64 elapsed = shop.Refresh(stall);
        state.SetIterationTime(double(elapsed) / 1000.0);
        worstStall = std::max(worstStall, stall);
        if (!shop.AllRead())
            state.SkipWithError("a register was not read");
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["max_stall_ms"] = double(worstStall);
}

BENCHMARK(BM_OverviewRefresh)
    ->ArgName("registers")
    ->Arg(1)
    ->Arg(16)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Shops().clear();
    return 0;
}
