/*
 * Builds, without the program's client, the framed WriteFile and ReadFile bodies the transfer
 * benchmarks send, and runs a loopback peer that answers them. TInstantPeer frames its answer once
 * in the constructor, opens a listener and serves one connection from its own thread until the
 * destructor shuts the listener down. The peer reads each request's four-byte big-endian length
 * prefix, drains the body and sends the same framed answer. RawExchange is the client side of that
 * exchange.
 */
#include "TransferPeers.h"

#include "FrameIo.h"
#include "RecordedExchange.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>


namespace {

// The request members the client writes before "Data", indented as it
// writes them.
QByteArray RequestHead(const char *command, const QByteArray &authHash = {})
{
    // The path is written with escaped solidi, matching the escaped spelling. ReadRequest passes
    // no hash, so "authHash" is an empty text.
    return QByteArray("{\n  \"command\": \"") + command + "\",\n  \"authHash\": \"" + authHash + "\",\n  \"Path\": \"\\/ext\\/bin\\/740RU300.bin\",\n  \"Mode\": \"binary\"";
}

} // namespace

TInstantPeer::TInstantPeer(const QByteArray &answerBody)
    : FFramedAnswer(TFrameIo::Frame(answerBody))
{
    FListener = ListenOnLoopback(FPort);
    FThread = std::thread([this] { Serve(); });
}

TInstantPeer::~TInstantPeer()
{
    // Shutting the listener down first lets an accept still waiting in Serve return, so the join
    // cannot hang when no client ever connected.
    shutdown(FListener, SHUT_RDWR);
    FThread.join();
    close(FListener);
}

void TInstantPeer::Serve()
{
    const int connection = AcceptOne(FListener);
    if (connection < 0)
        return;
    // The body is drained in chunks of at most 256 KiB and discarded. For example, a 600 KiB body
    // is read as 256, 256 and 88 KiB.
    QByteArray sink(256 * 1024, Qt::Uninitialized);
    char prefix[4];
    while (TFrameIo::ReadExactly(connection, prefix, sizeof prefix)) {
        qsizetype left = qFromBigEndian<quint32>(prefix);
        while (left > 0) {
            const qsizetype part = std::min(left, sink.size());
            if (!TFrameIo::ReadExactly(connection, sink.data(), part))
                break;
            left -= part;
        }
        // A remaining count above zero means the peer closed the connection in mid-body.
        if (left > 0 || !SendAll(connection, FFramedAnswer))
            break;
    }
    close(connection);
}

QByteArray TTransferFrames::EscapedBase64(const QByteArray &payload)
{
    const QByteArray text = payload.toBase64();
    QByteArray escaped;
    // This leaves room for one backslash per 32 characters. More escapes only cost a reallocation.
    escaped.reserve(text.size() + text.size() / 32);
    for (const char ch : text) {
        if (ch == '/')
            escaped += '\\';
        escaped += ch;
    }
    return escaped;
}

QByteArray TTransferFrames::WriteRequest(const QByteArray &payload, const QByteArray &authHash, TSpelling spelling)
{
    if (spelling == tsPlain)
        return R"({"command": "WriteFile", "authHash": ")" + authHash
               + R"(", "Path": "/ext/bin/740RU300.bin", "Mode": "binary", "Data": ")" + payload.toBase64() + "\"}";
    return RequestHead("WriteFile", authHash) + ",\n  \"Data\": \"" + EscapedBase64(payload) + "\"\n}";
}

QByteArray TTransferFrames::ReadRequest()
{
    return RequestHead("ReadFile") + "\n}";
}

QByteArray TTransferFrames::ReadAnswer(const QByteArray &payload, TSpelling spelling)
{
    if (spelling == tsPlain)
        return "{\n    \"Data\": \"" + payload.toBase64() + "\",\n    \"result\": 0,\n    \"description\": \"\"\n}";
    return "{\"result\":0,\"description\":\"\",\"Data\":\"" + EscapedBase64(payload) + "\"}";
}

QByteArray TTransferFrames::PlainAnswer()
{
    return "{\"result\":0,\"description\":\"\"}";
}

QByteArray TTransferFrames::AuthHash(const QByteArray &login, const QByteArray &password,
                                     const QByteArray &sessionKey)
{
    return QCryptographicHash::hash(login + password + sessionKey, QCryptographicHash::Sha256).toHex();
}

QByteArray TransferPayload(qsizetype size)
{
    QByteArray payload(size, Qt::Uninitialized);
    // The seed is fixed, so every call with the same size yields the same bytes. Each byte is bits
    // 32–39 of the state.
    quint64 state = 0x740740740740ull; // xorshift64
    for (char &byte : payload) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = char(state >> 32);
    }
    return payload;
}

bool RawExchange(int socket, const QByteArray &frame, QByteArray &answer)
{
    if (!SendAll(socket, frame))
        return false;
    char prefix[4];
    if (!TFrameIo::ReadExactly(socket, prefix, sizeof prefix))
        return false;
    // The buffer is resized to the length the prefix gives. A caller that keeps the buffer between
    // calls of equal size reuses its storage.
    answer.resize(qFromBigEndian<quint32>(prefix));
    return TFrameIo::ReadExactly(socket, answer.data(), answer.size());
}
