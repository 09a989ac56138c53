/*
 * A blocking TCP client for frames made of a 4-byte big-endian body length followed by the body.
 * Connect tries each resolved address with a non-blocking connect bounded by a timeout. WriteFrame
 * streams a body through one buffer of at most PieceSize bytes. ReadFrame takes the prefix and
 * body first from FReadAhead, which may already hold the bytes that follow them, and then from the
 * socket. Failures on an open link go through FailAndClose, which disconnects, firing
 * FOnDisconnected when set, and throws ETransportError. Abort takes FSocketLock, the lock held for
 * each change of FSocket, so it can shut the socket down while another call waits on it.
 */
#include "protocol/TcpClient.h"

#include "protocol/BulkMemory.h"

#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int DefaultConnectTimeoutMs = 3000;
const QString AbortedText = QStringLiteral("Обмен с ККТ прерван пользователем");

// Common connection errors get fixed texts; any other code is shown with its number and the
// system's strerror text.
QString SocketErrorText(int error)
{
    switch (error) {
    case ECONNREFUSED: return QStringLiteral("Подключение отклонено");
    case ETIMEDOUT: return QStringLiteral("Превышено время ожидания подключения");
    case EHOSTUNREACH: return QStringLiteral("Узел недоступен");
    case ENETUNREACH: return QStringLiteral("Сеть недоступна");
    case ECONNRESET: return QStringLiteral("Соединение сброшено удалённой стороной");
    case EPIPE: return QStringLiteral("Соединение закрыто удалённой стороной");
    default:
        return QStringLiteral("Ошибка сокета %1: %2").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

struct TAddrInfoDeleter
{
    void operator()(addrinfo *info) const { freeaddrinfo(info); }
};

// Waits for the events on the socket; returns the revents, 0 on timeout.
short WaitFor(int socket, short events, int timeoutMs)
{
    pollfd fd{socket, events, 0};
    // An interrupted poll is restarted with the full timeout, so signals can stretch the wait.
    // Other poll errors come back as POLLERR, so callers see a non-zero result and not a timeout.
    for (;;) {
        const int ready = poll(&fd, 1, timeoutMs);
        if (ready >= 0)
            return ready == 0 ? 0 : fd.revents;
        if (errno != EINTR)
            return POLLERR;
    }
}

} // namespace

TTcpClient::~TTcpClient()
{
    FOnDisconnected = nullptr;
    CloseSocket();
}

void TTcpClient::Connect(const QString &host, int port, int connectTimeoutMs)
{
    // Any open link is dropped first, which fires FOnDisconnected for it.
    Disconnect();
    if (FAborted)
        throw ETransportError("EAborted", AbortedText);
    const int timeoutMs = connectTimeoutMs > 0 ? connectTimeoutMs : DefaultConnectTimeoutMs;
    FPeer = host + QLatin1Char(':') + QString::number(port);

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = QByteArray::number(port);
    // Ports outside 1 to 65535, such as 0 or 70000, fail before any name lookup.
    if (port <= 0 || port > 65535)
        throw ETransportError("ESocketError", QStringLiteral("Неверный номер порта: %1").arg(port));
    if (const int rc = getaddrinfo(hostBytes.constData(), portBytes.constData(), &hints, &found); rc != 0)
        throw ETransportError("EResolveError", QStringLiteral("Не удалось определить адрес узла \"%1\": %2")
                                                   .arg(host, QString::fromLocal8Bit(gai_strerror(rc))));
    std::unique_ptr<addrinfo, TAddrInfoDeleter> addresses(found);

    // This value is reported only if the list yields no attempt at all. Otherwise each failed
    // address overwrites it, so the error of the last one tried is the one thrown.
    int lastError = ECONNREFUSED;
    for (addrinfo *address = addresses.get(); address; address = address->ai_next) {
        // Non-blocking, so connect returns EINPROGRESS and the wait below can be bounded. The
        // socket stays non-blocking for all later reads and writes.
        const int socket = ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                    address->ai_protocol);
        if (socket < 0) {
            lastError = errno;
            continue;
        }
        {
            // Published before connecting, so an Abort during the wait can shut this socket down.
            const std::lock_guard lock(FSocketLock);
            FSocket = socket;
        }
        int error = 0;
        if (::connect(socket, address->ai_addr, address->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                const short revents = WaitFor(socket, POLLOUT, timeoutMs);
                if (revents == 0) {
                    error = ETIMEDOUT;
                } else {
                    socklen_t length = sizeof(error);
                    if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                        error = errno;
                }
            }
        }
        // Checked even after a successful connect, so an abort during the wait wins; FailAndClose
        // then disconnects and throws EAborted.
        if (FAborted)
            FailAndClose("EAborted", AbortedText);
        if (error == 0) {
            const int one = 1;
            setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            return;
        }
        // Uses CloseSocket rather than Disconnect, so a failed attempt fires no callback before
        // the next address is tried.
        CloseSocket();
        lastError = error;
    }
    // Only a timeout on the last address tried gives EConnectTimeout. If the first address times
    // out and the second refuses, the refusal text is thrown.
    if (lastError == ETIMEDOUT)
        throw ETransportError("EConnectTimeout", QStringLiteral("Превышено время ожидания подключения к %1").arg(FPeer));
    throw ETransportError("ESocketError", SocketErrorText(lastError) + QStringLiteral(" (%1)").arg(FPeer));
}

void TTcpClient::Disconnect()
{
    if (FSocket < 0)
        return;
    CloseSocket();
    if (FOnDisconnected)
        FOnDisconnected();
}

bool TTcpClient::Connected()
{
    if (FSocket < 0)
        return false;
    // A zero-timeout poll; POLLRDHUP also catches a peer that has shut down its sending side.
    const short revents = WaitFor(FSocket, POLLIN | POLLRDHUP, 0);
    bool down = (revents & (POLLERR | POLLHUP | POLLNVAL | POLLRDHUP)) != 0;
    if (!down && (revents & POLLIN)) {
        // Readable data is only peeked, not consumed. A peek of 0 bytes means the peer closed the
        // link, while pending answer bytes leave the link up.
        char probe;
        const ssize_t peeked = ::recv(FSocket, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
        down = peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
    }
    if (down)
        Disconnect();
    return !down;
}

void TTcpClient::WriteFrame(const QByteArray &body)
{
    qsizetype at = 0;
    // Copies successive slices of body, then returns 0 once all of it is given, which WriteFrame
    // takes as the end. A 10-byte body with room for 100 gives 10, then 0.
    WriteFrame(body.size(), [&](char *out, qsizetype capacity) {
        const qsizetype part = qMin(capacity, body.size() - at);
        std::memcpy(out, body.constData() + at, static_cast<size_t>(part));
        at += part;
        return part;
    });
}

void TTcpClient::WriteFrame(qsizetype bodySize, const TBodyWriter &write)
{
    // The cast turns a negative size into a huge one, so it is rejected here too.
    if (static_cast<quint64>(bodySize) > MaxFrameSize)
        throw ETransportError("EFrameTooLarge", QStringLiteral("Размер запроса %1 байт превышает допустимые %2 байт")
                                                    .arg(bodySize).arg(MaxFrameSize));
    const qint64 total = 4 + bodySize;
    // One buffer, so a small request leaves in one segment and one call.
    QByteArray piece(qMin<qint64>(total, PieceSize), Qt::Uninitialized);
    qToBigEndian<quint32>(static_cast<quint32>(bodySize), piece.data());
    qsizetype filled = 4;
    qint64 sent = 0;
    for (;;) {
        while (filled < piece.size()) {
            const qsizetype written = write(piece.data() + filled, piece.size() - filled);
            if (written <= 0)
                break;
            filled += written;
        }
        // Stops when the writer gave nothing or would go past the announced size. A 10-byte body
        // with PieceSize above 14 is one send of 14 bytes; the next round gets 0 and ends the
        // loop.
        if (filled == 0 || sent + filled > total)
            break;
        WriteAll(piece.constData(), filled);
        sent += filled;
        filled = 0;
        if (FOnSent)
            FOnSent(sent, total);
    }
    // A body of another length than announced would shift every later
    // frame: the link is not used again.
    if (sent != total || write(piece.data(), piece.size()) != 0)
        FailAndClose("EFrameSize", QStringLiteral("Размер запроса не совпадает с заявленным"));
}

// With FReadTimeoutMs at 5000 the whole frame must arrive within 10000 ms, and through Wait no
// single gap may exceed 5000 ms.
QByteArray TTcpClient::ReadFrame()
{
    // A peer that trickles the answer a byte at a time never lets a single
    // wait run out; the whole frame gets twice the read timeout.
    const QDeadlineTimer deadline(2 * qint64(FReadTimeoutMs));
    // Buffers at least the 4 prefix bytes before they are taken, so a prefix split across segments
    // is joined.
    while (FReadAhead.size() - FReadAheadStart < 4)
        ReadAhead(deadline);
    char prefix[4];
    ReadExactly(prefix, sizeof(prefix), deadline);
    const quint32 size = qFromBigEndian<quint32>(prefix);
    // An oversized body would stay unread in the stream, so the link is closed instead of skipped
    // past.
    if (size > MaxFrameSize)
        FailAndClose("EFrameTooLarge", QStringLiteral("Размер ответа ККТ %1 байт превышает допустимые %2 байт")
                                           .arg(size).arg(MaxFrameSize));
    QByteArray body(static_cast<qsizetype>(size), Qt::Uninitialized);
    AdviseHugePages(body.data(), static_cast<std::size_t>(body.size()));
    // The body usually follows its prefix in the same segment: read before
    // waiting.
    ReadExactly(body.data(), body.size(), deadline, /*tryFirst*/ true);
    return body;
}

void TTcpClient::WriteAll(const char *data, qint64 size)
{
    if (FSocket < 0)
        throw ETransportError("ENotConnected", QStringLiteral("Нет соединения с ККТ"));
    while (size > 0) {
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error instead of a SIGPIPE
        // signal.
        const ssize_t sent = ::send(FSocket, data, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent > 0) {
            data += sent;
            size -= sent;
            continue;
        }
        const int error = errno;
        if (sent < 0 && error == EINTR)
            continue;
        // The socket does not block, so a full send buffer gives EAGAIN; the wait for room uses
        // the read timeout.
        if (sent < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
            const short revents = WaitFor(FSocket, POLLOUT, FReadTimeoutMs);
            if (revents == 0)
                FailAndClose("EWriteTimeout", QStringLiteral("Превышено время ожидания отправки данных"));
            continue;
        }
        FailAndClose("ESocketError", SocketErrorText(error));
    }
}

void TTcpClient::Wait(const QDeadlineTimer &deadline)
{
    const qint64 leftMs = deadline.remainingTime();
    // Waits at most the read timeout and never past the frame's deadline; an expired deadline
    // fails without polling.
    const short revents = leftMs == 0 ? 0 : WaitFor(FSocket, POLLIN, int(qMin<qint64>(FReadTimeoutMs, leftMs)));
    // A late answer would be taken for the answer to the next request, so a
    // timed-out link is not used again.
    if (revents == 0)
        FailAndClose("EReadTimeout", QStringLiteral("Превышено время ожидания ответа от ККТ"));
}

// Appends up to 16 KiB of whatever has arrived, which may include the start of the next frame.
void TTcpClient::ReadAhead(const QDeadlineTimer &deadline)
{
    if (FSocket < 0)
        throw ETransportError("ENotConnected", QStringLiteral("Нет соединения с ККТ"));
    constexpr qsizetype Chunk = 16 * 1024;
    if (FReadAheadStart == FReadAhead.size()) {
        FReadAhead.resize(0); // keeps the buffer for the next answer
        FReadAheadStart = 0;
    }
    Wait(deadline);
    const qsizetype held = FReadAhead.size();
    FReadAhead.resize(held + Chunk);
    const ssize_t received = ::recv(FSocket, FReadAhead.data() + held, Chunk, 0);
    FReadAhead.resize(held + qMax<ssize_t>(received, 0));
    if (received > 0)
        return;
    if (received == 0)
        FailAndClose("EConnectionClosed", QStringLiteral("Соединение закрыто ККТ"));
    const int error = errno;
    // EINTR and EAGAIN return quietly, and ReadFrame's loop calls again.
    if (error != EINTR && error != EAGAIN && error != EWOULDBLOCK)
        FailAndClose("ESocketError", SocketErrorText(error));
}

void TTcpClient::ReadExactly(char *data, qint64 size, const QDeadlineTimer &deadline, bool tryFirst)
{
    if (FSocket < 0)
        throw ETransportError("ENotConnected", QStringLiteral("Нет соединения с ККТ"));
    const qint64 taken = qMin<qint64>(size, FReadAhead.size() - FReadAheadStart);
    if (taken > 0) {
        std::memcpy(data, FReadAhead.constData() + FReadAheadStart, static_cast<size_t>(taken));
        FReadAheadStart += taken;
        data += taken;
        size -= taken;
    }
    // tryFirst skips only the first wait. std::exchange makes every later round wait, so an EAGAIN
    // after the first try leads to a wait rather than a busy loop.
    bool wait = !tryFirst;
    // recv asks for at most the bytes still missing, so bytes of a later frame stay in the socket.
    while (size > 0) {
        if (std::exchange(wait, true))
            Wait(deadline);
        // The socket does not block: nothing there yet is EAGAIN.
        const ssize_t received = ::recv(FSocket, data, static_cast<size_t>(size), 0);
        if (received > 0) {
            data += received;
            size -= received;
            continue;
        }
        if (received == 0)
            FailAndClose("EConnectionClosed", QStringLiteral("Соединение закрыто ККТ"));
        const int error = errno;
        if (error == EINTR || error == EAGAIN || error == EWOULDBLOCK)
            continue;
        FailAndClose("ESocketError", SocketErrorText(error));
    }
}

// After Disconnect, FAborted takes precedence: a failure caused by Abort's shutdown is reported as
// EAborted, not as a closed link.
void TTcpClient::FailAndClose(const char *kind, const QString &text)
{
    Disconnect();
    if (FAborted)
        throw ETransportError("EAborted", AbortedText);
    throw ETransportError(kind, text);
}

void TTcpClient::Abort()
{
    const std::lock_guard lock(FSocketLock);
    FAborted = true;
    // Uses shutdown rather than close, so the descriptor stays valid for the call waiting on it
    // while its poll and recv return.
    if (FSocket >= 0)
        ::shutdown(FSocket, SHUT_RDWR);
}

void TTcpClient::CloseSocket()
{
    {
        // The close and the reset to -1 happen under the lock, so Abort never shuts down a
        // descriptor that is already closed.
        const std::lock_guard lock(FSocketLock);
        if (FSocket >= 0) {
            ::close(FSocket);
            FSocket = -1;
        }
    }
    // What the closed link had sent beyond the last frame is not kept.
    FReadAhead.clear();
    FReadAheadStart = 0;
}
