/*
 * A log target that appends records to a file. The file is opened for each record, or kept open
 * between BeginBatch and EndBatch. When the file reaches the size limit, it is handed to
 * ArchiveLogFile before the next record is written. FFileSize follows the open file's size, so the
 * size check queries the disk only when the file is closed.
 */
#include "logging/FileLogTarget.h"

#include "logging/LogArchive.h"

#include <QFileInfo>

#include <algorithm>

TFileLogTarget::TFileLogTarget(bool asyncMode) : TLogTarget(asyncMode) {}

TFileLogTarget::~TFileLogTarget() = default;

void TFileLogTarget::SetMaxArchiveFiles(int count)
{
    // Out-of-range counts are clamped into 0..9999, so -3 becomes 0.
    FMaxArchiveFiles = std::clamp(count, 0, MaxArchiveFilesLimit);
}

bool TFileLogTarget::IsReady()
{
    if (PathIsBlank())
        return false;
    if (FFile.isOpen())
        return true;
    if (!OpenFile())
        return false;
    // Outside a batch, the trial opening is closed again.
    if (!FInBatch)
        FFile.close();
    return true;
}

void TFileLogTarget::WriteText(const QString &text)
{
    // Archiving comes before opening, so the record goes into the fresh file.
    ArchiveIfFull();
    if (PathIsBlank())
        return;
    if (!FFile.isOpen() && !OpenFile()) {
        // Clearing the path disables the target for every later record.
        FLogFilePath.clear();
        return;
    }
    const QByteArray line = text.toUtf8() + "\r\n";
    // Only a complete write adds to the tracked size.
    if (FFile.write(line) == line.size())
        FFileSize += line.size();
    if (!FInBatch)
        FFile.close();
}

void TFileLogTarget::BeginBatch()
{
    FInBatch = true;
}

void TFileLogTarget::EndBatch()
{
    FInBatch = false;
    FFile.close();
}

bool TFileLogTarget::PathIsBlank() const
{
    return FLogFilePath.trimmed().isEmpty();
}

bool TFileLogTarget::OpenFile()
{
    FFile.setFileName(FLogFilePath);
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    FFileSize = FFile.size();
    return true;
}

void TFileLogTarget::ArchiveIfFull()
{
    if (FArchiveAboveSize <= 0 || PathIsBlank())
        return;
    qint64 size = FFileSize;
    if (!FFile.isOpen()) {
        const QFileInfo info(FLogFilePath);
        // For a closed file, the size is read from disk; a missing file gives -1, which is below
        // any positive limit.
        size = info.exists() ? info.size() : -1;
    }
    if (size < FArchiveAboveSize)
        return;
    // The file is closed before it is moved.
    FFile.close();
    ArchiveLogFile(FLogFilePath, FMaxArchiveFiles, FArchiveFolderName);
}
