/*
 * Checks TCommonHelper's system-facing calls: GUID form and uniqueness, the computer name, serial
 * port listing, a recursive file search, named mutexes and waiting for serial input. The mutex
 * test points XDG_RUNTIME_DIR at a temporary folder while it runs. The serial test drives a real
 * QSerialPort through a pseudo terminal, writing into its master side.
 */
#include "common/CommonHelper.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSerialPort>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

using H = TCommonHelper;

namespace {

// A pseudo terminal: the test writes into the master side, the port under
// test is the slave side.
class TPseudoTerminal
{
public:
    // Opens the master without making it the controlling terminal, then grants and unlocks it so
    // the slave can be opened. On any failure the slave name stays empty, which the test asserts
    // against.
    TPseudoTerminal()
    {
        FMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (FMaster >= 0 && ::grantpt(FMaster) == 0 && ::unlockpt(FMaster) == 0)
            FSlaveName = QString::fromLocal8Bit(::ptsname(FMaster));
    }
    ~TPseudoTerminal()
    {
        if (FMaster >= 0)
            ::close(FMaster);
    }
    const QString &SlaveName() const { return FSlaveName; }
    // True only when every byte was written in one call.
    bool Send(const QByteArray &bytes) const { return ::write(FMaster, bytes.constData(), bytes.size()) == bytes.size(); }

private:
    int FMaster = -1;
    QString FSlaveName;
};

} // namespace

TEST(CommonHelperSystem, GuidAndComputerName)
{
    // Expects upper-case hex in 8-4-4-4-12 groups without braces.
    static const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    const QString guid = H::GetGUID();
    EXPECT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
    EXPECT_NE(guid, H::GetGUID());
    EXPECT_FALSE(H::GetComputerNetName().isEmpty());
}

TEST(CommonHelperSystem, SerialPortsAreListedOnce)
{
    const QStringList ports = H::GetComPortList();
    EXPECT_EQ(QSet<QString>(ports.begin(), ports.end()).size(), ports.size());
}

TEST(CommonHelperSystem, FindsFilesInSubfolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    QFile file(dir.filePath("a/b/Registration.INI"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    // Only the file name part of the second argument is used. It is matched without regard to
    // case, two folders below the start.
    EXPECT_EQ(H::FindFileInDirectory(dir.path(), "/elsewhere/registration.ini"), QFileInfo(file).absoluteFilePath());
    EXPECT_EQ(H::FindFileInDirectory(dir.path(), "other.ini"), QString());
    // A blank folder path and a missing folder both give an empty result.
    EXPECT_EQ(H::FindFileInDirectory("  ", "registration.ini"), QString());
    EXPECT_EQ(H::FindFileInDirectory(dir.filePath("missing"), "registration.ini"), QString());
}

TEST(CommonHelperSystem, NamedMutexIsHeldUntilReleased)
{
    QTemporaryDir runtime; // the lock files stay out of the user's real runtime directory
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    const QString name = "Global\\zorv740svc test";
    EXPECT_FALSE(H::CheckMutex(name));
    const qintptr handle = H::SetMutex(name);
    ASSERT_NE(handle, 0);
    EXPECT_TRUE(H::CheckMutex(name));
    // A second SetMutex on a held name returns 0. Releasing the handle frees the name for reuse.
    EXPECT_EQ(H::SetMutex(name), 0);
    EXPECT_FALSE(H::CheckMutex("Global\\zorv740svc other"));
    H::ReleaseMutex(handle);
    EXPECT_FALSE(H::CheckMutex(name));
    const qintptr again = H::SetMutex(name);
    EXPECT_NE(again, 0);
    H::ReleaseMutex(again);

    const qintptr longName = H::SetMutex(QString(1000, 'x')); // still a valid file name
    EXPECT_GT(longName, 0);
    H::ReleaseMutex(longName);
    // The lock files remain in the runtime folder after release.
    EXPECT_FALSE(QDir(runtime.path()).isEmpty());

    // Restores the old value, or removes the variable if it was not set before.
    if (savedRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
}

TEST(CommonHelperSystem, RSDelayWaitsForSerialInput)
{
    TPseudoTerminal terminal;
    ASSERT_FALSE(terminal.SlaveName().isEmpty());
    QSerialPort port;
    port.setPortName(terminal.SlaveName());
    ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();

    QElapsedTimer timer;
    timer.start();
    // With nothing sent, the call waits out the whole timeout and fails.
    EXPECT_FALSE(H::RSDelay(&port, 1, 100)); // idle port
    EXPECT_GE(timer.elapsed(), 100);

    ASSERT_TRUE(terminal.Send("abc"));
    // Waiting does not consume input: the same three bytes satisfy counts of 1 and 3, while a
    // count of 4 times out.
    EXPECT_TRUE(H::RSDelay(&port, 1, 1000));
    EXPECT_TRUE(H::RSDelay(&port, 3, 1000));
    EXPECT_FALSE(H::RSDelay(&port, 4, 50));

    // A null port and an unopened port both fail.
    EXPECT_FALSE(H::RSDelay(nullptr, 1, 10));
    QSerialPort closed;
    EXPECT_FALSE(H::RSDelay(&closed, 1, 10));
}
