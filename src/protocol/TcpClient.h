#pragma once

#include "protocol/TransferLimits.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

// A failure of the link: refused, unreachable, timed out, closed by the peer,
// or a frame the stream cannot carry. Kind names the failure for the trace.
class ETransportError : public std::runtime_error
{
public:
    ETransportError(const char *kind, const QString &text)
        : std::runtime_error(text.toStdString()), FKind(kind) {}
    const char *Kind() const { return FKind; }

private:
    const char *FKind;
};

// A blocking TCP client over a plain socket. Every wait goes through poll()
// with a limit, so a call never blocks longer than its timeout; the socket is
// not tied to any thread's event loop. Failures throw ETransportError.
class TTcpClient
{
public:
    // Frames longer than this are refused before anything is allocated (or
    // sent): a firmware image travels as Base64 inside one request, so
    // frames of many megabytes are normal, but not of gigabytes.
    static constexpr quint32 MaxFrameSize = TTransferLimits::MaxFrameSize;

    TTcpClient() = default;
    ~TTcpClient();
    TTcpClient(const TTcpClient &) = delete;
    TTcpClient &operator=(const TTcpClient &) = delete;

    // Called whenever an open link closes: by Disconnect or because it failed.
    void SetOnDisconnected(std::function<void()> handler) { FOnDisconnected = std::move(handler); }

    void Connect(const QString &host, int port, int connectTimeoutMs);
    void Disconnect();
    // Called from another thread while a call of this client waits: the
    // link is shut down, so the waiting call fails at once with "Обмен с ККТ
    // прерван пользователем", and so does every later one.
    void Abort();
    // Whether the link is up; a link the peer has closed is closed here too.
    bool Connected();

    // Limit for every single wait for data; a whole frame must arrive within
    // twice this time.
    void SetReadTimeout(int ms) { FReadTimeoutMs = ms; }

    // Fills out with the next bytes of a frame body and returns how many; 0
    // once the body is complete.
    using TBodyWriter = std::function<qsizetype(char *out, qsizetype capacity)>;
    // Told on the calling thread each time a piece of a frame has left:
    // bytes sent so far of the whole frame, its prefix included.
    using TSentHandler = std::function<void(qint64 sent, qint64 total)>;
    void SetOnSent(TSentHandler handler) { FOnSent = std::move(handler); }

    void WriteFrame(const QByteArray &body);
    // A frame written out while it is made: a small one leaves in one
    // piece, a large one in pieces of PieceSize, never whole in memory. The
    // writer must deliver exactly bodySize bytes.
    void WriteFrame(qsizetype bodySize, const TBodyWriter &write);
    QByteArray ReadFrame();

    static constexpr qsizetype PieceSize = 256 * 1024;

private:
    void WriteAll(const char *data, qint64 size);
    // tryFirst: read before the first wait, when the data is likely there.
    // Bytes read ahead are taken first.
    void ReadExactly(char *data, qint64 size, const QDeadlineTimer &deadline, bool tryFirst = false);
    // Waits for data and reads what has come, up to a few KiB, into the
    // read-ahead: a frame's prefix and a short body arrive together and are
    // taken with one call.
    void ReadAhead(const QDeadlineTimer &deadline);
    void Wait(const QDeadlineTimer &deadline);
    [[noreturn]] void FailAndClose(const char *kind, const QString &text);
    void CloseSocket();

    // The socket, also while it connects; Abort may reach it from another
    // thread, so it changes under the lock.
    int FSocket = -1;
    std::mutex FSocketLock;
    std::atomic<bool> FAborted = false;
    QByteArray FReadAhead;
    qsizetype FReadAheadStart = 0;
    int FReadTimeoutMs = 10000;
    QString FPeer;
    std::function<void()> FOnDisconnected;
    TSentHandler FOnSent;
};
