#pragma once

#include "logging/LogTarget.h"

#include <QFile>
#include <QString>

// Appends every record as one UTF-8 line (CR LF) to a text file. The file is
// closed after each record or, for records handed over together, after the
// last of them, so other programs can read it at any time. A file that has
// reached ArchiveAboveSize is moved into a numbered archive (LogArchive.h)
// before the next record starts a new one.
class TFileLogTarget : public TLogTarget
{
public:
    static constexpr int MaxArchiveFilesLimit = 9999;

    explicit TFileLogTarget(bool asyncMode);
    ~TFileLogTarget() override;

    // Empty (or blank) disables the target. A file that cannot be opened for
    // writing empties it for good.
    QString LogFilePath() const { return FLogFilePath; }
    void SetLogFilePath(const QString &path) { FLogFilePath = path; }
    // Bytes; 0 = never archive.
    qint64 ArchiveAboveSize() const { return FArchiveAboveSize; }
    void SetArchiveAboveSize(qint64 size) { FArchiveAboveSize = size; }
    // Archive files kept; 0 = the full file is deleted instead. At most 9999.
    int MaxArchiveFiles() const { return FMaxArchiveFiles; }
    void SetMaxArchiveFiles(int count);
    // Folder beside the log file that takes the archive files.
    QString ArchiveFolderName() const { return FArchiveFolderName; }
    void SetArchiveFolderName(const QString &name) { FArchiveFolderName = name; }

    // True when the path is set and the file can be opened for appending
    // (it is created when missing).
    bool IsReady() override;
    void WriteText(const QString &text) override;
    void BeginBatch() override;
    void EndBatch() override;

private:
    bool PathIsBlank() const;
    bool OpenFile();
    void ArchiveIfFull();

    QString FLogFilePath;
    qint64 FArchiveAboveSize = 0;
    int FMaxArchiveFiles = 0;
    QString FArchiveFolderName;

    QFile FFile;
    qint64 FFileSize = 0;  // of the open file, tracked while writing
    bool FInBatch = false;
};
