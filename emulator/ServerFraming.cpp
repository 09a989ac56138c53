/*
 * Buffers incoming bytes and splits them into length-prefixed frames, and builds such frames for
 * sending. ReadFrom appends bytes, and Next takes whole bodies off the front in the order they
 * arrived.
 */
#include "emulator/ServerFraming.h"

#include "protocol/BulkMemory.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <utility>

void TServerFraming::ReadFrom(QIODevice &device, qint64 maxBytes)
{
    const qint64 available = qMin(device.bytesAvailable(), maxBytes);
    if (available <= 0)
        return;
    const qsizetype held = FBuffer.size();
    // Growth doubles capacity unless the new bytes need more: a capacity of 1000 holding 900
    // bytes, with 500 arriving, reserves 2000.
    if (FBuffer.capacity() - held < available) {
        QByteArray grown;
        grown.reserve(qMax(2 * FBuffer.capacity(), held + available));
        AdviseHugePages(grown.data(), std::size_t(grown.capacity()));
        grown.append(FBuffer);
        FBuffer = std::move(grown);
    }
    FBuffer.resize(held + available);
    const qint64 read = device.read(FBuffer.data() + held, available);
    // A failed read returns -1, which leaves the buffer at its old size.
    FBuffer.resize(held + qMax<qint64>(0, read));
}

TServerFraming::TStatus TServerFraming::Next(QByteArray &body)
{
    if (FBuffer.size() < HeaderSize)
        return frIncomplete;
    // The size is the first four bytes read big-endian: 00 00 01 00 declares 256 body bytes.
    const quint32 size = qFromBigEndian<quint32>(FBuffer.constData());
    if (size > MaxBodySize)
        return frOversized;
    if (FBuffer.size() - HeaderSize < qsizetype(size))
        return frIncomplete;
    if (FBuffer.size() == HeaderSize + qsizetype(size)) {
        // The usual case, one whole frame: handed over without a copy.
        body = std::exchange(FBuffer, QByteArray());
        body.remove(0, HeaderSize);
        return frComplete;
    }
    // Another frame, or part of one, follows, so this body is copied out and the rest stays for
    // the next call.
    body = FBuffer.mid(HeaderSize, size);
    FBuffer.remove(0, HeaderSize + size);
    return frComplete;
}

QByteArray TServerFraming::Header(quint32 bodySize)
{
    QByteArray header(HeaderSize, Qt::Uninitialized);
    qToBigEndian<quint32>(bodySize, header.data());
    return header;
}

QByteArray TServerFraming::Frame(QByteArrayView body)
{
    // One allocation for header and body.
    QByteArray frame(HeaderSize + body.size(), Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(body.size()), frame.data());
    std::copy(body.begin(), body.end(), frame.data() + HeaderSize);
    return frame;
}
