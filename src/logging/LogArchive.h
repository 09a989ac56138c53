#pragma once

#include <QString>

// Moves a log file that has reached its size limit out of the way.
//
// With maxArchiveFiles > 0 the file goes into the archive folder (the log
// file's folder + archiveFolderName, created one level deep when missing) as
// base + "." + four-digit number + ext, e.g. trace.0001.log for trace.log;
// 0001 is the oldest. When the highest number in use has reached
// maxArchiveFiles, the oldest files are deleted until fewer than
// maxArchiveFiles remain and the rest are renumbered from 0001 without gaps.
// Names whose number part is not four digits are left alone.
//
// With maxArchiveFiles 0, or when the archive folder cannot be made, the log
// file is deleted. When the move itself fails, the log file stays and the
// next write tries again.
void ArchiveLogFile(const QString &logFilePath, int maxArchiveFiles, const QString &archiveFolderName);

// base + "." + number with four digits + ext.
QString ArchiveFileName(const QString &base, int number, const QString &ext);
