// The search for registers over a whole /24: the concurrent sweep of the
// program beside the one-host-at-a-time scan with a 50 ms connect timeout
// it replaced. Three stand-in registers on 127.0.0.5, .100 (another
// connection password: "ошибка связи") and .200 share one port; the label
// lists what each scan found. The same two scans of a /24 where no host
// answers at all: on loopback, a port whose listener has a full accept
// queue, so every attempt waits for its timeout.
#include "SilentPort.h"
#include "emulator/EmulatorHost.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "settings/KktScanner.h"

#include <QTcpServer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace Qt::Literals::StringLiterals;

TKktAddress Sample(const QString &ip, int port)
{
    return {ip, port, u"admin"_s, u"30"_s, u"Talvoni"_s};
}

QString Describe(const QList<TKktScanRow> &rows)
{
    QStringList found;
    for (const TKktScanRow &row : rows)
        found.append(row.IP + (row.Description == TKktScanner::FailedDescription ? u" (ошибка связи)"_s : u""_s));
    return found.isEmpty() ? u"nothing"_s : found.join(u", "_s);
}

// The scan as it used to be: every host in turn, 50 ms to accept.
QList<TKktScanRow> SequentialScan(const TKktAddress &sample)
{
    QList<TKktScanRow> rows;
    TQZFRZorv740Protocol client;
    for (const QString &candidate : TKktScanner::Candidates(sample.IP)) {
        if (!client.Connect({.IPAddress = candidate,
                             .TcpPort = sample.Port,
                             .ConnectTimeout = 50,
                             .ReadTimeout = 3000,
                             .ReadTimeoutConstant = 3000}))
            continue;
        if (client.OpenSession(
                {.ConnectionPassword = sample.ConnPass, .UserLogin = sample.Login, .UserPass = sample.Pass})
            && client.GetCommonInfo(TSessionEnd::Keep)) {
            rows.append({candidate, sample.Port, client.CommonInfo().Model + u" №"_s + client.CommonInfo().KktNum});
            client.Beep(100, 50, 1, TSessionEnd::Keep);
            client.CloseSession();
        } else {
            rows.append({candidate, sample.Port, TKktScanner::FailedDescription});
        }
        client.Disconnect();
    }
    return rows;
}

QList<TKktScanRow> ConcurrentScan(const TKktAddress &sample)
{
    QList<TKktScanRow> rows;
    TKktScanner::TCallbacks callbacks;
    callbacks.Found = [&](const TKktScanRow &row) { rows.append(row); };
    const std::atomic<bool> stop = false;
    TKktScanner().Run(sample, callbacks, stop);
    return rows;
}

// Three stand-in registers on one free port.
class TThreeRegisters
{
public:
    TThreeRegisters()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::AnyIPv4);
        FPort = probe.serverPort();
        probe.close();
        for (const auto &[host, password] : {std::pair{5, u"Talvoni"_s}, std::pair{100, u"Другой"_s},
                                             std::pair{200, u"Talvoni"_s}}) {
            TEmulatorOptions options;
            options.BindAddress = u"127.0.0.%1"_s.arg(host);
            options.Port = FPort;
            options.ConnectionPassword = password;
            FHosts.push_back(std::make_unique<TEmulatorHost>(options));
            FStarted = FHosts.back()->Start() && FStarted;
        }
    }

    bool Started() const { return FStarted; }
    int Port() const { return FPort; }

private:
    quint16 FPort = 0;
    bool FStarted = true;
    std::vector<std::unique_ptr<TEmulatorHost>> FHosts;
};

void RunScan(benchmark::State &state, QList<TKktScanRow> (*scan)(const TKktAddress &), const TKktAddress &sample)
{
    QList<TKktScanRow> rows;
    for (auto _ : state)
        rows = scan(sample);
    state.SetLabel(Describe(rows).toStdString());
}

void BM_LoopbackScan(benchmark::State &state, QList<TKktScanRow> (*scan)(const TKktAddress &))
{
    TThreeRegisters registers;
    if (!registers.Started()) {
        state.SkipWithError("stand-in registers did not start");
        return;
    }
    RunScan(state, scan, Sample(u"127.0.0.1"_s, registers.Port()));
}

void BM_SilentNetworkScan(benchmark::State &state, QList<TKktScanRow> (*scan)(const TKktAddress &))
{
    const TSilentPort silent;
    RunScan(state, scan, Sample(u"127.0.0.1"_s, silent.Port()));
}

} // namespace

BENCHMARK_CAPTURE(BM_LoopbackScan, Concurrent, ConcurrentScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LoopbackScan, Sequential50ms, SequentialScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SilentNetworkScan, Concurrent, ConcurrentScan)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BM_SilentNetworkScan, Sequential50ms, SequentialScan)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
