// The window while the register is slow, and the program's start.
//
// UiStall: the longest gap of a 10 ms heartbeat timer on the user-interface
// thread while "Прочитать из ККТ" waits on a stand-in register that answers
// every request 3 s late. OffThread is the program's own handler (exchanges
// on a worker thread, the window keeps painting); OnUiThread is the baseline
// of the same exchanges run on the user-interface thread itself.
//
// ColdStart: a fresh process from start until the main window is on screen
// (its first expose), with the remembered register silent, and its resident
// memory after a second of idling; beside an empty Qt window in a fresh
// process as the floor. Two kinds of silence: a port that never completes a
// connection (the probe waits for its connect timeout, as on a network where
// nothing answers) and one that accepts and never answers (the probe waits
// for its read timeouts). The median of several starts is reported. Under a
// real X server: scripts/coldstart.sh. The ProbeFirst runs are the baseline
// of the former order, the probe made before the window is shown.
#include "SilentPort.h"
#include "WindowProbes.h"
#include "app/MainForm.h"
#include "emulator/EmulatorHost.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int AnswerDelayMs = 3000;

struct TSettingsDir
{
    explicit TSettingsDir(const QString &address, int port)
        : Settings(Dir.filePath(u"zorv740svc.ini"_s),
                   std::make_shared<TAesGcmSecretProtector>(Dir.filePath(u"secret.key"_s)))
    {
        TKktList::WriteAll(Settings, {{u"Касса"_s, address, port, u"Talvoni"_s, u"admin"_s, u"30"_s}});
        Paths = {Dir.path() + u"/"_s, Dir.path() + u"/"_s};
    }
    QTemporaryDir Dir;
    TSettings Settings;
    TProgramPaths Paths;
};

void BM_UiStall_OffThread(benchmark::State &state)
{
    TEmulatorHost host;
    host.Start();
    TSettingsDir settings(host.Address(), host.Port());
    TSilentDialogs dialogs;
    TUiWaiter waiter;
    TMainForm form(settings.Settings, settings.Paths, {&dialogs, &waiter});
    form.show();
    host.Faults().SetAnswerDelayMs(AnswerDelayMs);
    auto *button = form.findChild<QPushButton *>(u"ReadInfoButton"_s);
    for (auto _ : state) {
        THeartbeat heartbeat;
        button->click();
        state.counters["max_stall_ms"] = double(heartbeat.Longest());
    }
}
BENCHMARK(BM_UiStall_OffThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UiStall_OnUiThread(benchmark::State &state)
{
    TEmulatorHost host;
    host.Start();
    host.Faults().SetAnswerDelayMs(AnswerDelayMs);
    for (auto _ : state) {
        THeartbeat heartbeat;
        TQZFRZorv740Protocol client;
        client.Connect({.IPAddress = host.Address(),
                        .TcpPort = host.Port(),
                        .ConnectTimeout = 3000,
                        .ReadTimeout = 5000,
                        .ReadTimeoutConstant = 2000});
        client.OpenSession({.ConnectionPassword = u"Talvoni"_s, .UserLogin = u"admin"_s, .UserPass = u"30"_s});
        client.GetCommonInfo(TSessionEnd::Keep);
        client.CloseSession();
        client.Disconnect();
        state.counters["max_stall_ms"] = double(heartbeat.Longest());
    }
}
BENCHMARK(BM_UiStall_OnUiThread)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

qint64 ResidentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Says "shown" at the window's first expose, even when that happens inside
// the nested event loop of the start-up probe.
class TShownReporter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!FShown && event->type() == QEvent::Expose) {
            FShown = true;
            std::printf("shown\n");
            std::fflush(stdout);
        }
        return false;
    }

private:
    bool FShown = false;
};

// The child process: shows its window, idles a second after the expose and
// reports its resident memory. kind: "silent" (the register's port never
// completes a connection), "mute" (it accepts and never answers), either
// with "-probe-first", or "empty" (a bare window).
int RunChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QByteArray kind = argv[2];
    std::unique_ptr<TSettingsDir> settings;
    std::optional<TSilentPort> silentRegister;
    QTcpServer muteRegister;
    TSilentDialogs dialogs;
    TUiWaiter waiter;
    std::unique_ptr<QWidget> window;
    if (kind == "empty") {
        window = std::make_unique<QWidget>();
        window->resize(880, 700);
    } else {
        quint16 port = 0;
        if (kind.startsWith("silent")) {
            silentRegister.emplace();
            port = silentRegister->Port();
        } else {
            muteRegister.listen(QHostAddress::LocalHost);
            port = muteRegister.serverPort();
        }
        settings = std::make_unique<TSettingsDir>(u"127.0.0.1"_s, port);
        auto form = std::make_unique<TMainForm>(settings->Settings, settings->Paths, TAppServices{&dialogs, &waiter});
        if (kind.endsWith("-probe-first"))
            form->ProbeAtStart();
        window = std::move(form);
    }
    TShownReporter reporter;
    window->winId(); // makes the platform window, so the filter can sit on it
    window->windowHandle()->installEventFilter(&reporter);
    window->show();
    QTimer::singleShot(1000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("rss_kib %lld\n", ResidentKiB());
    return 0;
}

void ColdStart(benchmark::State &state, const char *kind)
{
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {u"--child"_s, QString::fromLatin1(kind)});
        child.waitForReadyRead(30000);
        const double shownMs = double(clock.nsecsElapsed()) / 1e6;
        child.waitForFinished(30000);
        const QByteArray output = child.readAllStandardOutput();
        state.counters["shown_ms"] = shownMs;
        state.counters["rss_idle_mib"] = output.mid(output.indexOf("rss_kib ") + 8).trimmed().toDouble() / 1024;
        if (!output.startsWith("shown"))
            state.SkipWithError("the child did not show its window");
    }
}

void BM_ColdStart_SilentRegister(benchmark::State &state)
{
    ColdStart(state, "silent");
}
void BM_ColdStart_MuteRegister(benchmark::State &state)
{
    ColdStart(state, "mute");
}
void BM_ColdStart_SilentRegister_ProbeFirst(benchmark::State &state)
{
    ColdStart(state, "silent-probe-first");
}
void BM_ColdStart_MuteRegister_ProbeFirst(benchmark::State &state)
{
    ColdStart(state, "mute-probe-first");
}
void BM_ColdStart_EmptyWindow(benchmark::State &state)
{
    ColdStart(state, "empty");
}
// One start per repetition; the median of seven is the figure.
void SevenStarts(benchmark::internal::Benchmark *bench)
{
    bench->Iterations(1)->Repetitions(7)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_ColdStart_SilentRegister)->Apply(SevenStarts);
BENCHMARK(BM_ColdStart_MuteRegister)->Apply(SevenStarts);
BENCHMARK(BM_ColdStart_SilentRegister_ProbeFirst)->Apply(SevenStarts);
BENCHMARK(BM_ColdStart_MuteRegister_ProbeFirst)->Apply(SevenStarts);
BENCHMARK(BM_ColdStart_EmptyWindow)->Apply(SevenStarts);

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
