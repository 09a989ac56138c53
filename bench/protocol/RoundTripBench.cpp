// One request/answer round trip of the real client with the stand-in
// register on loopback, beside a raw-socket ping-pong of the same bytes (the
// floor set by the kernel and the framing alone).
#include "FrameIo.h"
#include "emulator/EmulatorHost.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// The request and answer texts of a status query, as the client and the
// stand-in register exchange them.
struct TStatusExchange
{
    QByteArray Request;
    QByteArray Answer;
};

TStatusExchange CaptureStatusExchange()
{
    TEmulatorHost host;
    host.Start();
    TQZFRZorv740Protocol client;
    client.Connect(host.Address(), host.Port(), 1000, 5000, 0);
    client.OpenSession("admin", "30", "Talvoni");
    client.GetStatusInfo(false);
    return {client.WriteRawData().toUtf8(), client.ReadRawData().toUtf8()};
}

void BM_ClientStatusRoundTrip(benchmark::State &state)
{
    TEmulatorHost host;
    if (!host.Start()) {
        state.SkipWithError("stand-in register did not start");
        return;
    }
    TQZFRZorv740Protocol client;
    client.Connect(host.Address(), host.Port(), 1000, 5000, 0);
    client.OpenSession("admin", "30", "Talvoni");
    for (auto _ : state) {
        if (!client.GetStatusInfo(false)) {
            state.SkipWithError("GetStatus failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (client.WriteRawData().size() + client.ReadRawData().size()));
}

void BM_RawSocketPingPong(benchmark::State &state)
{
    const TStatusExchange exchange = CaptureStatusExchange();
    const QByteArray request = TFrameIo::Frame(exchange.Request);
    const QByteArray answer = TFrameIo::Frame(exchange.Answer);

    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    listen(listener, 1);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);

    std::thread server([&] {
        const int connection = accept(listener, nullptr, nullptr);
        const int one = 1;
        setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        QByteArray body;
        while (TFrameIo::ReadFrame(connection, body))
            send(connection, answer.constData(), static_cast<size_t>(answer.size()), MSG_NOSIGNAL);
        close(connection);
    });

    const int client = socket(AF_INET, SOCK_STREAM, 0);
    connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    const int one = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    QByteArray body;
    for (auto _ : state) {
        send(client, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
        if (!TFrameIo::ReadFrame(client, body)) {
            state.SkipWithError("raw peer closed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (exchange.Request.size() + exchange.Answer.size()));
    close(client);
    server.join();
    close(listener);
}

// A fixed number of status queries and nothing else, for an instruction
// count under callgrind (scripts/callgrind.sh divides by the count).
int CountStatusQueries(int count)
{
    TEmulatorHost host;
    if (!host.Start())
        return 1;
    TQZFRZorv740Protocol client;
    client.Connect(host.Address(), host.Port(), 1000, 5000, 0);
    client.OpenSession("admin", "30", "Talvoni");
    client.GetStatusInfo(false); // first use: lazy set-up on both sides
    for (int i = 0; i < count; ++i)
        if (!client.GetStatusInfo(false))
            return 1;
    return 0;
}

} // namespace

BENCHMARK(BM_ClientStatusRoundTrip)->UseRealTime();
BENCHMARK(BM_RawSocketPingPong)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--count-status") == 0)
        return CountStatusQueries(std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
