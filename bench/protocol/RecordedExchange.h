#pragma once

#include <QByteArray>
#include <QList>

#include <thread>

// The frames of a status session exactly as they crossed the wire between
// the program's client and the stand-in register: the session opening, then
// one status query. Peers and clients of the benchmarks replay these bytes,
// so every side of a comparison handles the same frames.
struct TRecordedExchange
{
    QList<QByteArray> Requests; // bodies, without the length prefix
    QList<QByteArray> Answers;

    static TRecordedExchange RecordStatusSession();
};

// A peer that answers instantly from a recording: the n-th request gets the
// n-th answer, and every request after the last gets the last answer again.
// Serves one connection on loopback from a thread of its own.
class TReplayPeer
{
public:
    explicit TReplayPeer(QList<QByteArray> answers);
    ~TReplayPeer();
    TReplayPeer(const TReplayPeer &) = delete;
    TReplayPeer &operator=(const TReplayPeer &) = delete;

    quint16 Port() const { return FPort; }

private:
    void Serve();

    QList<QByteArray> FFramedAnswers;
    int FListener = -1;
    quint16 FPort = 0;
    std::thread FThread;
};

// Plain blocking loopback sockets with TCP_NODELAY, as both sides of the
// benchmarks use them.
int ListenOnLoopback(quint16 &port);
int ConnectToLoopback(quint16 port);
int AcceptOne(int listener);
bool SendAll(int socket, const QByteArray &data);
