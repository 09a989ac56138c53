/*
 * Reads a file whole into memory. Read checks in order: that the path exists, that Refusal accepts
 * it, and that it opens; only then does it hand the open file to ReadOpen. ReadOpen pulls 64 KiB
 * chunks and stops one byte past the limit. TooLargeText and SizeText build the size messages
 * shown to the user.
 */
#include "common/WholeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

TWholeFile::TStatus TWholeFile::Read(const QString &path, qint64 maxSize, QByteArray &data, QString &reason)
{
    data.clear();
    if (!QFileInfo::exists(path)) {
        reason = u"Файл не найден"_s;
        return TStatus::Failed;
    }
    reason = Refusal(path, maxSize);
    if (!reason.isEmpty())
        return TStatus::Refused;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return TStatus::Failed;
    }
    return ReadOpen(file, maxSize, data, reason);
}

TWholeFile::TStatus TWholeFile::ReadOpen(QIODevice &device, qint64 maxSize, QByteArray &data, QString &reason)
{
    data.clear();
    for (;;) {
        // Asking for at most maxSize + 1 - size bytes lets the loop read exactly one byte past the
        // limit and no more. For example, with maxSize 100 and 100 bytes already held, one byte is
        // asked for.
        const QByteArray chunk = device.read(std::min(ChunkSize, maxSize + 1 - data.size()));
        if (chunk.isEmpty())
            break;
        data += chunk;
        if (data.size() > maxSize) {
            data.clear();
            // A stream may report size 0, so the larger of it and maxSize + 1 keeps the reported
            // size above the limit.
            reason = TooLargeText(std::max(device.size(), maxSize + 1), maxSize);
            return TStatus::Refused;
        }
    }
    // An empty chunk ends the loop both at the end and on an error, and only a file device tells
    // which of the two it was.
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    if (file && file->error() != QFileDevice::NoError) {
        data.clear();
        reason = file->errorString();
        return TStatus::Failed;
    }
    return TStatus::Read;
}

QString TWholeFile::Refusal(const QString &path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return u"Это не обычный файл, а папка, канал или устройство"_s;
    if (info.size() > maxSize)
        return TooLargeText(info.size(), maxSize);
    return {};
}

QString TWholeFile::SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString::number(bytes) + u" Б"_s;
    // Below 1 MiB the size is shown in KiB with one decimal and a comma, e.g. 1434 bytes gives
    // "1,4 КБ".
    if (bytes < 1024 * 1024)
        return QString::number(double(bytes) / 1024, 'f', 1).replace(u'.', u',') + u" КБ"_s;
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1).replace(u'.', u',') + u" МБ"_s;
}

QString TWholeFile::TooLargeText(qint64 size, qint64 maxSize)
{
    return u"Файл слишком большой (%1, допустимо не более %2)"_s.arg(SizeText(size), SizeText(maxSize));
}
