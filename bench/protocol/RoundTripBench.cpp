// The status query (GetStatus) on loopback, every comparison made on the
// same recorded frames:
//
// StatusQuery: the program's client (trace off, then on) against a peer that
// replays the recorded answer at once, beside a minimal client written
// straight on nlohmann::json against the same peer: the client's own
// per-request work.
//
// RoundTrip: the program's client with the stand-in register, beside a raw
// socket ping-pong of the very bytes they exchange (the floor set by the
// kernel and the framing), both with every thread pinned to one core and
// unpinned.
//
// The ratios of each pair are printed after the table. For instruction
// counts (stable across machines and load) see scripts/callgrind.sh, which
// runs the --count-* modes below under callgrind.
#include "FrameIo.h"
#include "MinimalClient.h"
#include "RecordedExchange.h"
#include "emulator/EmulatorHost.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <thread>

namespace {

const TRecordedExchange &Recording()
{
    static const TRecordedExchange recording = TRecordedExchange::RecordStatusSession();
    return recording;
}

// Pins the calling thread, and every thread it starts meanwhile, to one core;
// the former affinity comes back at the end.
class TOneCore
{
public:
    explicit TOneCore(bool pin)
    {
        sched_getaffinity(0, sizeof(FFormer), &FFormer);
        if (!pin)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &FFormer)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof(one), &one);
    }
    ~TOneCore() { sched_setaffinity(0, sizeof(FFormer), &FFormer); }
    TOneCore(const TOneCore &) = delete;
    TOneCore &operator=(const TOneCore &) = delete;

private:
    cpu_set_t FFormer;
};

// The program's client with an open session on a replay peer; traced into
// a temporary folder when asked.
struct TReplayedClient
{
    explicit TReplayedClient(bool trace)
        : Peer(Recording().Answers)
    {
        Client.SetLogParams(trace, TraceDir.path());
        Client.Connect({.IPAddress = QStringLiteral("127.0.0.1"),
                        .TcpPort = Peer.Port(),
                        .ConnectTimeout = 1000,
                        .ReadTimeout = 5000,
                        .ReadTimeoutConstant = 0});
        Client.OpenSession({.ConnectionPassword = "Talvoni", .UserLogin = "admin", .UserPass = "30"});
    }
    QTemporaryDir TraceDir;
    TReplayPeer Peer;
    TQZFRZorv740Protocol Client;
};

// The minimal client on a replay peer that answers every request with the
// recorded status answer.
struct TReplayedMinimalClient
{
    TReplayedMinimalClient()
        : Peer({Recording().Answers.value(1)}), Socket(ConnectToLoopback(Peer.Port())),
          Client(Socket, Recording().Requests.value(1))
    {
    }
    ~TReplayedMinimalClient() { close(Socket); }
    TReplayPeer Peer;
    int Socket;
    TMinimalClient Client;
};

void BM_StatusQuery_Client(benchmark::State &state)
{
    TReplayedClient replayed(state.range(0) != 0);
    for (auto _ : state)
        if (!replayed.Client.GetStatusInfo(TSessionEnd::Keep)) {
            state.SkipWithError("GetStatus failed");
            break;
        }
}
BENCHMARK(BM_StatusQuery_Client)->ArgName("trace")->Arg(0)->Arg(1)->UseRealTime();

void BM_StatusQuery_MinimalNlohmann(benchmark::State &state)
{
    TReplayedMinimalClient replayed;
    if (replayed.Client.RequestText() != Recording().Requests.value(1).toStdString()) {
        state.SkipWithError("the minimal client's request differs from the program's");
        return;
    }
    for (auto _ : state)
        if (!replayed.Client.Query()) {
            state.SkipWithError("GetStatus failed");
            break;
        }
}
BENCHMARK(BM_StatusQuery_MinimalNlohmann)->UseRealTime();

void BM_RoundTrip_Client(benchmark::State &state)
{
    TOneCore core(state.range(0) != 0);
    TEmulatorHost host;
    if (!host.Start()) {
        state.SkipWithError("stand-in register did not start");
        return;
    }
    TQZFRZorv740Protocol client;
    client.Connect({.IPAddress = host.Address(),
                    .TcpPort = host.Port(),
                    .ConnectTimeout = 1000,
                    .ReadTimeout = 5000,
                    .ReadTimeoutConstant = 0});
    client.OpenSession({.ConnectionPassword = "Talvoni", .UserLogin = "admin", .UserPass = "30"});
    for (auto _ : state)
        if (!client.GetStatusInfo(TSessionEnd::Keep)) {
            state.SkipWithError("GetStatus failed");
            break;
        }
}
BENCHMARK(BM_RoundTrip_Client)->ArgName("pinned")->Arg(1)->Arg(0)->UseRealTime();

void BM_RoundTrip_RawPingPong(benchmark::State &state)
{
    TOneCore core(state.range(0) != 0);
    const QByteArray request = TFrameIo::Frame(Recording().Requests.value(1));
    TReplayPeer peer({Recording().Answers.value(1)});
    const int client = ConnectToLoopback(peer.Port());
    QByteArray body;
    for (auto _ : state)
        if (!SendAll(client, request) || !TFrameIo::ReadFrame(client, body)) {
            state.SkipWithError("raw peer closed");
            break;
        }
    close(client);
}
BENCHMARK(BM_RoundTrip_RawPingPong)->ArgName("pinned")->Arg(1)->Arg(0)->UseRealTime();

// The console table, then the ratio of each pair (of the medians, when the
// runs are repeated).
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (single || median))
                FTimes[run.run_name.function_name + '/' + run.run_name.args] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        Ratio("client / minimal nlohmann, trace off", "BM_StatusQuery_Client/trace:0",
              "BM_StatusQuery_MinimalNlohmann/");
        Ratio("client / minimal nlohmann, trace on ", "BM_StatusQuery_Client/trace:1",
              "BM_StatusQuery_MinimalNlohmann/");
        Ratio("round trip / raw ping-pong, pinned  ", "BM_RoundTrip_Client/pinned:1",
              "BM_RoundTrip_RawPingPong/pinned:1");
        Ratio("round trip / raw ping-pong, unpinned", "BM_RoundTrip_Client/pinned:0",
              "BM_RoundTrip_RawPingPong/pinned:0");
    }

private:
    void Ratio(const char *label, const std::string &measured, const std::string &baseline)
    {
        if (FTimes.contains(measured) && FTimes.contains(baseline) && FTimes[baseline] > 0)
            std::printf("%s: %.2fx\n", label, FTimes[measured] / FTimes[baseline]);
    }
    std::map<std::string, double> FTimes;
};

// A fixed number of status queries and nothing else, for an instruction
// count under callgrind: count + 1 queries (the first one pays for lazy
// set-up), plus, in the replay modes, the one query of the recording.
// scripts/callgrind.sh divides accordingly.
//   --count-status N        the client with the stand-in register
//   --count-replay N        the client with a replay peer
//   --count-replay-trace N  the same, traced
//   --count-minimal N       the minimal client with a replay peer
int CountQueries(const char *mode, int count)
{
    if (std::strcmp(mode, "--count-minimal") == 0) {
        TReplayedMinimalClient replayed;
        for (int i = 0; i <= count; ++i)
            if (!replayed.Client.Query())
                return 1;
        return 0;
    }
    std::optional<TEmulatorHost> host;
    std::optional<TReplayedClient> replayed;
    TQZFRZorv740Protocol ownClient;
    TQZFRZorv740Protocol *client = &ownClient;
    if (std::strcmp(mode, "--count-status") == 0) {
        host.emplace();
        if (!host->Start())
            return 1;
        ownClient.Connect({.IPAddress = host->Address(),
                           .TcpPort = host->Port(),
                           .ConnectTimeout = 1000,
                           .ReadTimeout = 5000,
                           .ReadTimeoutConstant = 0});
        ownClient.OpenSession({.ConnectionPassword = "Talvoni", .UserLogin = "admin", .UserPass = "30"});
    } else {
        replayed.emplace(std::strcmp(mode, "--count-replay-trace") == 0);
        client = &replayed->Client;
    }
    for (int i = 0; i <= count; ++i)
        if (!client->GetStatusInfo(TSessionEnd::Keep))
            return 1;
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strncmp(argv[1], "--count-", 8) == 0)
        return CountQueries(argv[1], std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
