#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Reading a file whole into memory, for every file the program takes in at
// once (settings, registration files, images uploaded into the register).
// Only a regular file is read, a link counting as what it points to: a FIFO
// would block the reader for ever and a device such as /dev/zero never
// ends. Both, and a file above the caller's size limit, are refused before
// the file is opened; the read itself also stops one byte past the limit, so
// a file that grows meanwhile cannot take more memory either.
class TWholeFile
{
public:
    enum class TStatus
    {
        Read,
        Refused, // not a regular file, or too large: the reason says which
        Failed,  // opening or reading failed: the reason is the system's text
    };

    // Empty when path is a regular file of at most maxSize bytes;
    // otherwise why it cannot be read whole. Also for a file about to be
    // replaced: one that could not be read is not overwritten either.
    static QString Refusal(const QString &path, qint64 maxSize);
    // data holds every byte of the file when the result is Read and is
    // empty otherwise; reason is set for the other results (a missing file
    // fails with "Файл не найден").
    static TStatus Read(const QString &path, qint64 maxSize, QByteArray &data, QString &reason);
    // The rest of a device already open (standard input), read with the
    // same limit: a stream that never ends is refused one byte past it.
    static TStatus ReadOpen(QIODevice &device, qint64 maxSize, QByteArray &data, QString &reason);

    // A size for people, e.g. "1,4 МБ".
    static QString SizeText(qint64 bytes);

private:
    static QString TooLargeText(qint64 size, qint64 maxSize);
};
