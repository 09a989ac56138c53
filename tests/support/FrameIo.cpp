/*
 * Writes and reads length-prefixed frames on a blocking socket using only the system recv.
 */
#include "FrameIo.h"

#include <QtEndian>

#include <sys/socket.h>

QByteArray TFrameIo::Frame(const QByteArray &body)
{
    char prefix[4];
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), prefix);
    return QByteArray(prefix, 4) + body;
}

bool TFrameIo::ReadExactly(int socket, char *data, qsizetype size)
{
    while (size > 0) {
        // recv may return fewer bytes than asked for, so the loop continues from where it stopped.
        // A return of 0 means the peer closed; a negative one means an error or a timeout.
        const ssize_t received = recv(socket, data, static_cast<size_t>(size), 0);
        if (received <= 0)
            return false;
        data += received;
        size -= received;
    }
    return true;
}

bool TFrameIo::ReadFrame(int socket, QByteArray &body)
{
    char prefix[4];
    if (!ReadExactly(socket, prefix, 4))
        return false;
    // A zero length gives an empty body, and ReadExactly returns true at once.
    body.resize(qFromBigEndian<quint32>(prefix));
    return ReadExactly(socket, body.data(), body.size());
}
