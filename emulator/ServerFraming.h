#pragma once

#include "protocol/TransferLimits.h"

#include <QByteArray>

class QIODevice;

// Cuts the incoming byte stream into frames: a 4-byte big-endian byte count,
// then that many body bytes. Bytes are kept only as they arrive; a declared
// size is never allocated up front.
class TServerFraming
{
public:
    // The client's own limit: any file it may send fits.
    static constexpr quint32 MaxBodySize = TTransferLimits::MaxFrameSize;
    static constexpr int HeaderSize = 4;

    enum TStatus { frIncomplete, frComplete, frOversized };

    // Takes what the device holds, up to maxBytes, straight into the buffer.
    // A frame of many megabytes grows the buffer step by step as it
    // arrives, each step doubling it.
    void ReadFrom(QIODevice &device, qint64 maxBytes);
    // frComplete hands out the next body and drops it from the buffer.
    // frOversized: the declared size is above MaxBodySize; the stream cannot
    // be resynchronised and the caller drops the connection.
    TStatus Next(QByteArray &body);

    qsizetype Buffered() const { return FBuffer.size(); }

    static QByteArray Frame(QByteArrayView body);
    static QByteArray Header(quint32 bodySize);

private:
    QByteArray FBuffer;
};
