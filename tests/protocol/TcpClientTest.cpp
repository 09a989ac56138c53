/*
 * Tests how TTcpClient frames data and bounds its reads, using peers on the loopback address.
 * TTricklingPeer writes a frame as a 4-byte big-endian length followed by the body. One test shows
 * that a frame arriving slowly is abandoned well before it completes. The other shows that bytes
 * read past one frame are kept for the reads that follow.
 */
#include "protocol/TcpClient.h"
#include "support/ScriptedPeer.h"

#include <QElapsedTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A loopback peer that answers any request with a frame of 100 bytes sent
// one byte every 50 ms: no single wait runs out, the whole answer takes 5 s.
class TTricklingPeer
{
public:
    TTricklingPeer()
    {
        // Binding a zeroed address with port 0 lets the system pick a free port, and getsockname
        // reads that port back into FPort.
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ::bind(FListener, reinterpret_cast<sockaddr *>(&address), sizeof(address));
        ::listen(FListener, 1);
        ::getsockname(FListener, reinterpret_cast<sockaddr *>(&address), &length);
        FPort = ntohs(address.sin_port);
        // Started last, so FPort and the listener are ready. The thread serves only one
        // connection.
        FThread = std::thread([this] { Serve(); });
    }

    ~TTricklingPeer()
    {
        // FStop ends the send loop early. shutdown makes a blocked accept fail, so Serve returns
        // and join does not wait forever when no client connected.
        FStop = true;
        ::shutdown(FListener, SHUT_RDWR);
        FThread.join();
        ::close(FListener);
    }

    int Port() const { return FPort; }

private:
    void Serve()
    {
        const int peer = ::accept(FListener, nullptr, nullptr);
        if (peer < 0)
            return;
        char header[4];
        // Announces 100 body bytes, which are then sent one at a time with 50 ms between them.
        qToBigEndian<quint32>(100, header);
        ::send(peer, header, sizeof(header), MSG_NOSIGNAL);
        for (int i = 0; i < 100 && !FStop; ++i) {
            // MSG_NOSIGNAL makes a send to a closed client fail here instead of raising SIGPIPE,
            // and the failure ends the loop.
            if (::send(peer, "x", 1, MSG_NOSIGNAL) != 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::close(peer);
    }

    int FListener = -1;
    int FPort = 0;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

} // namespace

TEST(TcpClient, AnAnswerTricklingInIsCutOffAtTwiceTheReadTimeout)
{
    TTricklingPeer peer;
    TTcpClient client;
    client.Connect(QStringLiteral("127.0.0.1"), peer.Port(), 1000);
    // Each 50 ms gap fits in a 200 ms wait, so only a limit on the whole frame (twice the timeout,
    // 400 ms) can stop this read. The check allows 2 s, against the 5 s the full answer takes.
    client.SetReadTimeout(200);
    client.WriteFrame("{}");
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_THROW(client.ReadFrame(), ETransportError);
    EXPECT_LT(elapsed.elapsed(), 2000);
    // A read cut off this way also drops the connection.
    EXPECT_FALSE(client.Connected());
}

// Frames are read ahead in chunks: what arrives beyond one frame (the next
// frame, part of a prefix) is kept for the next read, in order.
TEST(TcpClient, BytesBeyondAFrameWaitForTheNextRead)
{
    const QByteArray third = TScriptedPeer::Frame("third");
    TScriptedPeer peer;
    // The first answer holds two whole frames plus the first two bytes of the third. The rest of
    // the third is only sent after the second request.
    peer.Answer(TScriptedPeer::Frame("first") + TScriptedPeer::Frame(QByteArray(20000, 's')) + third.left(2));
    peer.Answer(third.mid(2));
    TTcpClient client;
    client.Connect(QStringLiteral("127.0.0.1"), peer.Port(), 1000);
    client.SetReadTimeout(2000);

    client.WriteFrame("one");
    EXPECT_EQ(client.ReadFrame(), "first");
    EXPECT_EQ(client.ReadFrame(), QByteArray(20000, 's'));
    client.WriteFrame("two");
    EXPECT_EQ(client.ReadFrame(), "third");
    peer.Finish();
    // The second request went out after two frames had been taken from the buffer, and the peer
    // saw both requests in order.
    EXPECT_EQ(peer.Requests(), (QList<QByteArray>{"one", "two"}));
}
