#pragma once

#include <QByteArray>

// The register's framing on a plain blocking socket: a four-byte big-endian
// length, then the body. For peers and clients that must not share the
// program's own code (scripted peers, the raw baseline of a benchmark).
class TFrameIo
{
public:
    static QByteArray Frame(const QByteArray &body);

    // Reads exactly size bytes; false when the peer closes first or the
    // socket's receive timeout (SO_RCVTIMEO, none by default) passes.
    static bool ReadExactly(int socket, char *data, qsizetype size);
    // The next frame's body.
    static bool ReadFrame(int socket, QByteArray &body);
};
