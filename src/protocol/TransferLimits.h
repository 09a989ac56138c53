#pragma once

#include <QtGlobal>

// How large a file one request or answer carries, and the frame that
// follows from it. The limits agree: any file up to MaxFileSize, whatever
// its bytes, fits a frame.
namespace TTransferLimits {

// The largest file the program sends (its firmware limit).
constexpr qint64 MaxFileSize = 40 * 1024 * 1024;
// The worst case of a file in the protocol's Base64: every character an
// escaped solidus, 8 bytes for every 3.
constexpr qint64 MaxEscapedBase64(qint64 fileSize) { return (fileSize + 2) / 3 * 8; }
// Room for the rest of the message around the file: command, path,
// authentication hash, whitespace.
constexpr qint64 MaxEnvelopeSize = 64 * 1024;
constexpr quint32 MaxFrameSize = quint32(MaxEscapedBase64(MaxFileSize) + MaxEnvelopeSize);

} // namespace TTransferLimits
