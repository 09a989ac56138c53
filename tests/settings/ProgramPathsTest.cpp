/*
 * Checks TProgramPaths::Resolve, which takes a program directory and a per-user data directory. It
 * puts data beside the program when that directory is writable, and otherwise in the user
 * directory, which it creates. Every resolved directory ends in a slash.
 */
#include "settings/ProgramPaths.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ProgramPathsTest, DataStaysBesideAWritableProgram)
{
    QTemporaryDir programDir;
    const TProgramPaths paths = TProgramPaths::Resolve(programDir.path(), programDir.filePath(u"user"_s));
    EXPECT_EQ(paths.ProgramDir, programDir.path() + u"/"_s);
    EXPECT_EQ(paths.DataDir, paths.ProgramDir);
    EXPECT_EQ(paths.SettingsFile(), programDir.path() + u"/zorv740svc.ini"_s);
    EXPECT_EQ(paths.LogDir(), programDir.path() + u"/TraceLog"_s);
    EXPECT_EQ(paths.ReportDir(), programDir.path() + u"/CRPT"_s);
    // Resolve must probe whether the directory can be written without leaving any file behind.
    EXPECT_EQ(QDir(programDir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList())
        << "the write test leaves nothing behind";
}

TEST(ProgramPathsTest, DataMovesToTheUserWhenTheProgramDirectoryCannotBeWritten)
{
    QTemporaryDir home;
    // A program directory that does not exist cannot be written, whoever runs the test.
    const TProgramPaths paths
        = TProgramPaths::Resolve(home.filePath(u"missing/bin"_s), home.filePath(u"data/zorv740svc"_s));
    EXPECT_EQ(paths.ProgramDir, home.filePath(u"missing/bin/"_s));
    EXPECT_EQ(paths.DataDir, home.filePath(u"data/zorv740svc/"_s));
    // Resolve creates the fallback directory, not just names it.
    EXPECT_TRUE(QDir(paths.DataDir).exists());
}

TEST(ProgramPathsTest, AnInstalledProgramNeverWritesBesideItsExecutable)
{
    // Run as root, /usr/bin could be written; the package owns it all the same.
    QTemporaryDir home;
    // The list mixes paths with and without a trailing slash and a bare prefix. Each of them must
    // send data to the user directory.
    for (const QString &installed : {u"/usr/bin"_s, u"/usr/lib/zorv740svc/"_s, u"/opt/zorv740svc/bin"_s, u"/usr"_s}) {
        const TProgramPaths paths = TProgramPaths::Resolve(installed, home.filePath(u"data"_s));
        EXPECT_EQ(paths.DataDir, home.filePath(u"data/"_s)) << installed.toStdString();
    }
}

} // namespace
