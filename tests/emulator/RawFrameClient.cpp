/*
 * Blocking test client that sends and reads the register's frames over TCP: a 4-byte big-endian
 * length, then the body. ReadFrame collects socket bytes into FBuffer and cuts off one whole frame
 * at a time, so extra bytes stay for the next call. Request pairs one sent frame with one read
 * frame. OpenSession and Command build the JSON requests, and AuthHash keeps the per-session hash
 * between them. WaitClosed drains what arrives until the peer disconnects, so those bytes remain
 * in Pending().
 */
#include "RawFrameClient.h"

#include "FrameIo.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QtEndian>

bool TRawFrameClient::Connect(quint16 port, const QString &host)
{
    FSocket.connectToHost(host, port);
    return FSocket.waitForConnected(DefaultTimeoutMs);
}

void TRawFrameClient::SendBytes(const QByteArray &bytes)
{
    FSocket.write(bytes);
    FSocket.waitForBytesWritten(DefaultTimeoutMs);
}

std::optional<QByteArray> TRawFrameClient::ReadFrame(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Bytes already in FBuffer are checked before the socket state. A complete frame is
        // therefore still returned after the peer has closed.
        FBuffer.append(FSocket.readAll());
        if (FBuffer.size() >= 4) {
            const quint32 size = qFromBigEndian<quint32>(FBuffer.constData());
            // Example: FBuffer holding 00 00 00 05 followed by "hello!" returns "hello" and leaves
            // "!" in FBuffer.
            if (FBuffer.size() - 4 >= qsizetype(size)) {
                const QByteArray body = FBuffer.mid(4, size);
                FBuffer.remove(0, 4 + size);
                return body;
            }
        }
        if (FSocket.state() != QAbstractSocket::ConnectedState || deadline.hasExpired())
            return std::nullopt;
        // A negative timeoutMs gives a deadline that never expires; remainingTime() then reports
        // -1, and the wait is raised to 1 ms per loop.
        FSocket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
}

std::optional<TJsonValue> TRawFrameClient::Request(const TJsonValue &request)
{
    SendFrame(TJson::Serialize(request).toUtf8());
    const std::optional<QByteArray> body = ReadFrame();
    if (!body)
        return std::nullopt;
    return TJson::Parse(*body);
}

TJsonValue TRawFrameClient::OpenSession(const QString &login, const QString &password, const QString &connectionPassword)
{
    // The user password is never sent; it only enters the hash built from the returned key.
    const TJsonValue request = {{"sessionKey", nullptr},
                                {"command", "OpenSession"},
                                {"login", login.toStdString()},
                                {"connectionPassword", connectionPassword.toStdString()}};
    const TJsonValue answer = Request(request).value_or(TJsonValue());
    const TJsonValue *key = answer.is_object() ? TJson::Find(answer, u"sessionKey") : nullptr;
    // Without a string key, AuthHash is cleared. For login "admin", password "30" and key K, the
    // hash is Sha256Hex of "admin30" followed by K.
    AuthHash = key && key->is_string() ? Sha256Hex(login + password + TJson::AsText(*key)) : QString();
    return answer;
}

TJsonValue TRawFrameClient::Command(const QString &command, TJsonValue members, bool closeSession)
{
    TJsonValue request = {{"command", command.toStdString()},
                          {"authHash", AuthHash.toStdString()},
                          {"closeSession", closeSession}};
    // The given members are written last, so they replace command, authHash or closeSession if
    // they repeat those names.
    for (auto &[key, value] : members.items())
        request[key] = value;
    return Request(request).value_or(TJsonValue());
}

bool TRawFrameClient::WaitClosed(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (FSocket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        FSocket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        FBuffer.append(FSocket.readAll());
    }
    // Reads once more after the loop, so bytes that came with the close also end up in FBuffer.
    FBuffer.append(FSocket.readAll());
    return FSocket.state() != QAbstractSocket::ConnectedState;
}

QByteArray TRawFrameClient::Frame(const QByteArray &body)
{
    return TFrameIo::Frame(body);
}

QString TRawFrameClient::Sha256Hex(const QString &text)
{
    // QByteArray::toHex gives lowercase digits.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
