/*
 * Moves a full log file into numbered archive files, or deletes it when archiving is off or no
 * archive folder can be had. ArchiveLogFile picks the folder and the file name. NextArchiveNumber
 * works out the number from the archives already there; when the limit is reached, it first
 * deletes the oldest and renumbers the rest.
 */
#include "logging/LogArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace {

// The file's name split at its last dot: ("trace", ".log"), ("trace", "").
std::pair<QString, QString> SplitExtension(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {fileName, QString()};
    return {fileName.left(dot), fileName.mid(dot)};
}

bool IsFourDigits(QStringView text)
{
    return text.size() == 4
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// Names base + "." + four digits + ext in the folder, oldest first.
QStringList NumberedArchives(const QDir &folder, const QString &base, const QString &ext)
{
    const QString prefix = base + QLatin1Char('.');
    QStringList names;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (name.size() == prefix.size() + 4 + ext.size() && name.startsWith(prefix) && name.endsWith(ext)
            && IsFourDigits(QStringView(name).mid(prefix.size(), 4)))
            names.append(name);
    }
    // Every number has exactly four digits, so text order is numeric order: 0009 sorts before
    // 0010.
    std::sort(names.begin(), names.end());
    return names;
}

int ArchiveNumber(const QString &name, const QString &base)
{
    return QStringView(name).mid(base.size() + 1, 4).toInt();
}

// The number the next archive file gets; makes room first when the archive
// is full.
int NextArchiveNumber(const QDir &folder, const QString &base, const QString &ext, int maxArchiveFiles)
{
    QStringList names = NumberedArchives(folder, base, ext);
    if (names.isEmpty())
        return 1;
    const int last = ArchiveNumber(names.last(), base);
    // Only the highest number counts. With 0001 and 0003 and a limit of 5, the next number is 4
    // and the gap stays.
    if (last < maxArchiveFiles)
        return last + 1;
    // Example with a limit of 3 and archives 0001 to 0003: 0001 is deleted, 0002 and 0003 become
    // 0001 and 0002, and 3 is returned. A lone 0005 with a limit of 3 is only renamed to 0001, and
    // 2 is returned.
    while (names.size() >= maxArchiveFiles) {
        QFile::remove(folder.filePath(names.takeFirst()));
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString target = ArchiveFileName(base, i + 1, ext);
        if (names[i] != target)
            QFile::rename(folder.filePath(names[i]), folder.filePath(target));
    }
    return int(names.size()) + 1;
}

} // namespace

QString ArchiveFileName(const QString &base, int number, const QString &ext)
{
    return base + QLatin1Char('.') + QString::number(number).rightJustified(4, QLatin1Char('0')) + ext;
}

void ArchiveLogFile(const QString &logFilePath, int maxArchiveFiles, const QString &archiveFolderName)
{
    const QFileInfo logFile(logFilePath);
    if (maxArchiveFiles > 0) {
        const QDir logFolder = logFile.absoluteDir();
        const QString archivePath = archiveFolderName.isEmpty() ? logFolder.path() : logFolder.filePath(archiveFolderName);
        // With an empty folder name, archivePath is the log folder itself. Otherwise one missing
        // level is made here, and the second check decides whether that worked.
        if (!QFileInfo(archivePath).isDir())
            logFolder.mkdir(archiveFolderName);
        if (QFileInfo(archivePath).isDir()) {
            const QDir archiveFolder(archivePath);
            const auto [base, ext] = SplitExtension(logFile.fileName());
            const int number = NextArchiveNumber(archiveFolder, base, ext, maxArchiveFiles);
            // A failed move keeps the records; the next write tries again.
            QFile::rename(logFile.filePath(), archiveFolder.filePath(ArchiveFileName(base, number, ext)));
            return;
        }
    }
    // Reached when maxArchiveFiles is 0 or below, or when the archive folder still does not exist
    // after mkdir; the records are dropped.
    QFile::remove(logFile.filePath());
}
