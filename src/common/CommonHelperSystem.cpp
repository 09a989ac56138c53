// Operating-system queries, mapped onto Linux.
#include "common/CommonHelper.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Named locks are files in the user's runtime directory (or a private
// directory under the temporary one), held with flock():
// the lock goes with the holder's process, also when it crashes.
QString MutexDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    // Used when the runtime directory is unset or missing. The user id gives each user a separate
    // directory, and mode 0700 keeps other users out of it.
    const QString dir = QDir::tempPath() + QStringLiteral("/zorv740svc-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(dir).constData(), 0700); // may exist already
    return dir;
}

QString MutexFilePath(const QString &name)
{
    const QString dir = MutexDirectory();
    // Percent-encoding keeps '/' and other special characters out of the file name. A name whose
    // encoding exceeds 200 characters is replaced by its 64-character SHA-256 hex, so the full
    // file name stays at most 216 characters.
    QString fileName = QString::fromLatin1(QUrl::toPercentEncoding(name));
    if (fileName.size() > 200)
        fileName = QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).toHex());
    return dir + QStringLiteral("/zorv-mutex-") + fileName + QStringLiteral(".lock");
}

int OpenMutexFile(const QString &name)
{
    // Mode 0600 keeps other users out, and O_CLOEXEC keeps child processes from inheriting the
    // descriptor and, with it, the lock.
    return ::open(QFile::encodeName(MutexFilePath(name)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
}

} // namespace

QStringList TCommonHelper::GetComPortList()
{
    // Duplicate names are dropped, and the first occurrence is kept in the order availablePorts
    // lists them.
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        if (!names.contains(port.portName()))
            names.append(port.portName());
    return names;
}

QString TCommonHelper::FindFileInDirectory(const QString &DirName, const QString &FileName)
{
    if (DirName.trimmed().isEmpty())
        return {};
    // Only the file-name part of FileName counts. It is matched case-insensitively through all
    // subdirectories, hidden files included, and the first match in iteration order wins.
    const QString wanted = QFileInfo(FileName).fileName();
    QDirIterator it(DirName, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (it.fileName().compare(wanted, Qt::CaseInsensitive) == 0)
            return it.fileInfo().absoluteFilePath();
    }
    return {};
}

bool TCommonHelper::CheckMutex(const QString &MutexName)
{
    if (MutexName.isEmpty())
        return false;
    const int fd = OpenMutexFile(MutexName);
    if (fd < 0)
        return errno == EACCES; // someone else's lock
    // This is a probe: a fresh descriptor is locked and closed again at once, which frees the lock
    // if the probe took it. flock locks belong to the open file, so a lock held through SetMutex
    // in this same process also reports true.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

qintptr TCommonHelper::SetMutex(const QString &MutexName)
{
    if (MutexName.isEmpty())
        return 0;
    // The descriptor stays open as the returned handle, and the lock lasts until ReleaseMutex
    // closes it or the process ends.
    int fd = OpenMutexFile(MutexName);
    if (fd < 0)
        return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 0;
    }
    if (fd == 0) { // 0 means "refused": move the lock to another descriptor
        // The duplicate shares the locked open file, so closing descriptor 0 keeps the lock. If
        // the duplicate fails, closing 0 frees the lock and 0 is returned.
        const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 1);
        ::close(fd);
        fd = moved;
    }
    return fd > 0 ? fd : 0;
}

void TCommonHelper::ReleaseMutex(qintptr Handle)
{
    if (Handle > 0)
        ::close(static_cast<int>(Handle));
}

QString TCommonHelper::GetGUID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString TCommonHelper::GetComputerNetName()
{
    return QSysInfo::machineHostName();
}

bool TCommonHelper::RSDelay(QSerialPort *Hand, int Par, int interval)
{
    if (!Hand || !Hand->isOpen())
        return false;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        if (Hand->bytesAvailable() >= Par)
            return true;
        // Each wait lasts at most the time left, and at least 1 ms. With interval 500 and 480 ms
        // gone, it waits up to 20 ms; once the time is up, one last check of the queue decides the
        // result.
        const qint64 left = interval - timer.elapsed();
        if (left < 0 || !Hand->waitForReadyRead(static_cast<int>(std::max<qint64>(left, 1))))
            return Hand->bytesAvailable() >= Par;
    }
}
