/*
 * Provides blocking loopback socket helpers, a one-time recording, and a replay peer. The
 * recording runs the program's client through a relay thread that forwards each frame to the
 * emulator and copies both sides. The replay peer later serves those copied answers from its own
 * thread on a single accepted connection.
 */
#include "RecordedExchange.h"

#include "FrameIo.h"
#include "emulator/EmulatorHost.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// This turns off Nagle's delay so that small request and answer frames go out at once instead of
// waiting to be coalesced.
void NoDelay(int socket)
{
    const int one = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
}

sockaddr_in Loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

} // namespace

// Binding to port 0 lets the kernel pick a free port, and getsockname reads back which one it
// chose.
int ListenOnLoopback(quint16 &port)
{
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
    listen(listener, 4);
    socklen_t length = sizeof(address);
    getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length);
    port = ntohs(address.sin_port);
    return listener;
}

int ConnectToLoopback(quint16 port)
{
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    if (connect(client, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        close(client);
        return -1;
    }
    NoDelay(client);
    return client;
}

int AcceptOne(int listener)
{
    const int connection = accept(listener, nullptr, nullptr);
    if (connection >= 0)
        NoDelay(connection);
    return connection;
}

// The loop repeats over partial sends. With MSG_NOSIGNAL a closed peer returns an error instead of
// raising SIGPIPE, and any result of 0 or less stops with false.
bool SendAll(int socket, const QByteArray &data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = send(socket, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// The listener exists before the relay thread and the client start, so the client's connect waits
// in the backlog until accept. The relay ends when the client disconnects and its read fails, and
// only then can join return.
TRecordedExchange TRecordedExchange::RecordStatusSession()
{
    TEmulatorHost host;
    host.Start();
    quint16 relayPort = 0;
    const int listener = ListenOnLoopback(relayPort);
    TRecordedExchange recording;

    // A relay between the client and the register that keeps a copy of
    // every frame passing through.
    std::thread relay([&] {
        const int client = AcceptOne(listener);
        const int upstream = ConnectToLoopback(host.Port());
        QByteArray request;
        QByteArray answer;
        // A request and its answer are appended only after the answer has reached the client, so a
        // half-done exchange leaves no entry.
        while (TFrameIo::ReadFrame(client, request) && SendAll(upstream, TFrameIo::Frame(request))
               && TFrameIo::ReadFrame(upstream, answer) && SendAll(client, TFrameIo::Frame(answer))) {
            recording.Requests.append(request);
            recording.Answers.append(answer);
        }
        close(upstream);
        close(client);
    });

    TQZFRZorv740Protocol client;
    client.Connect({.IPAddress = host.Address(),
                    .TcpPort = relayPort,
                    .ConnectTimeout = 1000,
                    .ReadTimeout = 5000,
                    .ReadTimeoutConstant = 0});
    client.OpenSession({.ConnectionPassword = "Talvoni", .UserLogin = "admin", .UserPass = "30"});
    client.GetStatusInfo(TSessionEnd::Keep);
    client.Disconnect();
    relay.join();
    close(listener);
    return recording;
}

TReplayPeer::TReplayPeer(QList<QByteArray> answers)
{
    for (const QByteArray &answer : answers)
        FFramedAnswers.append(TFrameIo::Frame(answer));
    // The listener is opened before the thread starts, so Port is valid as soon as the constructor
    // returns.
    FListener = ListenOnLoopback(FPort);
    FThread = std::thread([this] { Serve(); });
}

TReplayPeer::~TReplayPeer()
{
    shutdown(FListener, SHUT_RDWR); // wakes an accept that never got a client
    FThread.join();
    close(FListener);
}

void TReplayPeer::Serve()
{
    const int connection = AcceptOne(FListener);
    if (connection < 0)
        return;
    QByteArray request;
    // The index is clamped to the last answer. With two answers, requests 0, 1, 2 and 3 get
    // answers 0, 1, 1 and 1.
    for (qsizetype n = 0; TFrameIo::ReadFrame(connection, request); ++n)
        if (!SendAll(connection, FFramedAnswers[std::min(n, FFramedAnswers.size() - 1)]))
            break;
    close(connection);
}
