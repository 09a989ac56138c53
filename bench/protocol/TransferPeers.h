#pragma once

#include <QByteArray>

#include <thread>

// A peer that answers every request at once with the same framed answer. It
// reads each request through a small buffer and keeps none of it, so the
// memory a transfer costs is the client's alone. Serves one connection on
// loopback from a thread of its own.
class TInstantPeer
{
public:
    explicit TInstantPeer(const QByteArray &answerBody);
    ~TInstantPeer();
    TInstantPeer(const TInstantPeer &) = delete;
    TInstantPeer &operator=(const TInstantPeer &) = delete;

    quint16 Port() const { return FPort; }

private:
    void Serve();

    QByteArray FFramedAnswer;
    int FListener = -1;
    quint16 FPort = 0;
    std::thread FThread;
};

// The file transfers as the wire carries them, built without the program's
// client: the request and answer bodies of a WriteFile and a ReadFile of the
// same payload, Base64 with the solidus escaped as the protocol writes it,
// or spelt as another writer may (Python's json.dumps): the solidus as it
// is, "Data" first in an answer, other whitespace.
struct TTransferFrames
{
    enum TSpelling { tsEscaped, tsPlain };

    static QByteArray EscapedBase64(const QByteArray &payload);
    static QByteArray WriteRequest(const QByteArray &payload, const QByteArray &authHash = {},
                                   TSpelling spelling = tsEscaped);
    static QByteArray ReadRequest();
    static QByteArray ReadAnswer(const QByteArray &payload, TSpelling spelling = tsEscaped);
    static QByteArray PlainAnswer();
    // The proof of the password that a session's requests carry.
    static QByteArray AuthHash(const QByteArray &login, const QByteArray &password, const QByteArray &sessionKey);
};

// The payload of the benchmarks: size bytes of a fixed pseudo-random
// sequence, so every Base64 character, '/' included, occurs.
QByteArray TransferPayload(qsizetype size);

// Sends a whole frame and reads the whole answer frame into a buffer kept
// between calls: the floor the kernel sets for the same bytes.
bool RawExchange(int socket, const QByteArray &frame, QByteArray &answer);
