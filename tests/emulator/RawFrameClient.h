#pragma once

#include "protocol/Json.h"

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

#include <optional>

// A blocking loopback client that speaks the register's framing by hand, so
// the emulator is checked against bytes, not against its own code.
class TRawFrameClient
{
public:
    static constexpr int DefaultTimeoutMs = 5000;

    bool Connect(quint16 port, const QString &host = QStringLiteral("127.0.0.1"));

    void SendBytes(const QByteArray &bytes);
    void SendFrame(const QByteArray &body) { SendBytes(Frame(body)); }
    // The next whole frame body; nothing on timeout or when the peer closed
    // before the frame was complete (what did arrive stays in Pending()).
    std::optional<QByteArray> ReadFrame(int timeoutMs = DefaultTimeoutMs);
    // Sends the object and parses the answer; nothing when there is no frame
    // or it is not JSON.
    std::optional<TJsonValue> Request(const TJsonValue &request);

    // "OpenSession"; on success the hash for later requests is kept.
    TJsonValue OpenSession(const QString &login = QStringLiteral("admin"), const QString &password = QStringLiteral("30"),
                           const QString &connectionPassword = QStringLiteral("Talvoni"));
    // A command in the session: "command", "authHash", "closeSession", then
    // the given members.
    TJsonValue Command(const QString &command, TJsonValue members = TJsonValue::object(), bool closeSession = false);

    // True once the peer has closed the connection.
    bool WaitClosed(int timeoutMs = DefaultTimeoutMs);
    const QByteArray &Pending() const { return FBuffer; }

    QString AuthHash;

    static QByteArray Frame(const QByteArray &body);
    static QString Sha256Hex(const QString &text);

private:
    QTcpSocket FSocket;
    QByteArray FBuffer;
};
