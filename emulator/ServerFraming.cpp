#include "emulator/ServerFraming.h"

#include <QtEndian>

#include <algorithm>

TServerFraming::TStatus TServerFraming::Next(QByteArray &body)
{
    if (FBuffer.size() < HeaderSize)
        return frIncomplete;
    const quint32 size = qFromBigEndian<quint32>(FBuffer.constData());
    if (size > MaxBodySize)
        return frOversized;
    if (FBuffer.size() - HeaderSize < qsizetype(size))
        return frIncomplete;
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
