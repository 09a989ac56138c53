/*
 * Exercises TFileLogTarget, which writes log records to a file and, past a size limit, moves the
 * file into numbered archives. Records may be written directly or go through a TLogManager's
 * worker. Each test gets a fresh temporary folder, and MakeTarget builds a direct target with a
 * 4-byte limit. The expectations read files back and list folders to see which records ended up
 * where. Archive names carry a four-digit number, kept from 0001 upward with the oldest first.
 */
#include "support/QStringPrinter.h"

#include "logging/FileLogTarget.h"
#include "logging/LogManager.h"
#include "logging/Logger.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as <missing>, so it fails a comparison instead of passing
    // as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // An assertion in a void helper ends only the helper, and the test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QStringList FileNames(const QString &folder)
{
    // Folders are listed along with files, so a folder blocking an archive name shows up; the list
    // is sorted by name.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class FileLogTargetTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString Path(const QString &name) const { return FDir.filePath(name); }

    // A synchronous target written directly; each record "rN" + CR LF is 4
    // bytes, so with ArchiveAboveSize 4 every record after the first
    // archives the file.
    std::unique_ptr<TFileLogTarget> MakeTarget(const QString &fileName, int maxArchiveFiles, const QString &folder)
    {
        auto target = std::make_unique<TFileLogTarget>(false);
        target->SetLogFilePath(Path(fileName));
        target->SetArchiveAboveSize(4);
        target->SetMaxArchiveFiles(maxArchiveFiles);
        target->SetArchiveFolderName(folder);
        return target;
    }

    static void WriteRecords(TFileLogTarget &target, int first, int last)
    {
        for (int i = first; i <= last; ++i) {
            // Checking readiness before each record makes a target that disables itself fail at
            // that record.
            ASSERT_TRUE(target.IsReady());
            target.WriteText(QStringLiteral("r%1").arg(i));
        }
    }

    QTemporaryDir FDir;
};

TEST_F(FileLogTargetTest, TraceSetupWritesUtf8LinesThroughTheWorker)
{
    TLogManager manager;
    // true gives a target written through the manager's worker, so FlushAsync must finish before
    // the file is read.
    auto target = std::make_unique<TFileLogTarget>(true);
    target->SetLogFilePath(Path("Zorv740.log"));
    target->SetMaxLogLevel(lvlTrace);
    target->SetLogLevelAllign(false);
    target->SetLogLevelInUppercase(false);
    target->SetLogRecordFormat(QStringLiteral("{message}"));
    manager.AddLogTarget(std::move(target));
    const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("M"));
    logger->SetCurrentThreadName(QStringLiteral("MainThread"));
    logger->Error(QStringLiteral("[12:00:00.000] "));
    // Each record gets its own CR LF even when the message already ends with one, hence the
    // doubled line endings.
    logger->Error(QStringLiteral("[12:00:00.001] -> ECR\r\n{\"name\": \"Кассир\"}\r\n"));
    manager.FlushAsync();
    EXPECT_EQ(QString::fromUtf8(ReadFile(Path("Zorv740.log"))),
              "[12:00:00.000] \r\n[12:00:00.001] -> ECR\r\n{\"name\": \"Кассир\"}\r\n\r\n");

    // Appends to what is there, also for a later manager.
    TLogManager later;
    // A second, direct target on the same path appends rather than truncating, and no flush is
    // needed since it writes at once.
    auto again = std::make_unique<TFileLogTarget>(false);
    again->SetLogFilePath(Path("Zorv740.log"));
    again->SetLogRecordFormat(QStringLiteral("{message}"));
    later.AddLogTarget(std::move(again));
    later.CreateLogger(QStringLiteral("M"))->Error(QStringLiteral("Disconnect\r\n"));
    EXPECT_TRUE(ReadFile(Path("Zorv740.log")).endsWith("\r\n\r\nDisconnect\r\n\r\n"));
}

TEST_F(FileLogTargetTest, UnopenableFileDisablesTheTargetForGood)
{
    TFileLogTarget target(false);
    target.SetLogFilePath(Path("missing/trace.log"));
    // The missing folder makes the file unopenable: the write is dropped and the path cleared, and
    // a blank path later also leaves the target not ready.
    EXPECT_FALSE(target.IsReady());
    target.WriteText(QStringLiteral("lost"));
    EXPECT_EQ(target.LogFilePath(), QString());
    EXPECT_FALSE(target.IsReady());

    target.SetLogFilePath(QStringLiteral("   "));
    EXPECT_FALSE(target.IsReady());
}

TEST_F(FileLogTargetTest, ArchiveKeepsTheNewestFilesNumberedFromOne)
{
    for (const bool throughWorker : {false, true}) {
        SCOPED_TRACE(throughWorker ? "worker" : "direct");
        // Each pass starts with no archive folder and no log file.
        QDir(Path("arch")).removeRecursively();
        QFile::remove(Path("trace.log"));
        std::unique_ptr<TFileLogTarget> target = MakeTarget("trace.log", 3, "arch");
        if (throughWorker) {
            TLogManager manager;
            auto asyncTarget = std::make_unique<TFileLogTarget>(true);
            // The direct target serves only for its path here; the worker target is given the same
            // limit, count and folder.
            asyncTarget->SetLogFilePath(target->LogFilePath());
            asyncTarget->SetArchiveAboveSize(4);
            asyncTarget->SetMaxArchiveFiles(3);
            asyncTarget->SetArchiveFolderName(QStringLiteral("arch"));
            asyncTarget->SetLogRecordFormat(QStringLiteral("{message}"));
            manager.AddLogTarget(std::move(asyncTarget));
            const std::unique_ptr<TLogger> logger = manager.CreateLogger(QStringLiteral("L"));
            for (int i = 1; i <= 5; ++i)
                logger->Info(QStringLiteral("r%1").arg(i));
            manager.FlushAsync();
        } else {
            WriteRecords(*target, 1, 5);
        }
        // Five records archive four files, r1 to r4; only the newest three stay, renumbered so
        // that r2 takes 0001.
        EXPECT_EQ(FileNames(Path("arch")), QStringList({"trace.0001.log", "trace.0002.log", "trace.0003.log"}));
        EXPECT_EQ(ReadFile(Path("arch/trace.0001.log")), "r2\r\n");
        EXPECT_EQ(ReadFile(Path("arch/trace.0002.log")), "r3\r\n");
        EXPECT_EQ(ReadFile(Path("arch/trace.0003.log")), "r4\r\n");
        EXPECT_EQ(ReadFile(Path("trace.log")), "r5\r\n");
    }
}

TEST_F(FileLogTargetTest, NoArchiveEmptiesTheFileAtTheLimit)
{
    std::unique_ptr<TFileLogTarget> target = MakeTarget("trace.log", 0, "arch");
    target->SetArchiveAboveSize(8);
    WriteRecords(*target, 1, 5);
    // With no archives kept, the file is emptied instead. r1 and r2 fill 8 bytes, so r3 starts
    // afresh; r3 and r4 fill it again, leaving r5 alone.
    EXPECT_EQ(ReadFile(Path("trace.log")), "r5\r\n");
    EXPECT_EQ(FileNames(FDir.path()), QStringList({"trace.log"}));
}

TEST_F(FileLogTargetTest, FileWithoutExtensionArchivesBesideItself)
{
    std::unique_ptr<TFileLogTarget> target = MakeTarget("trace", 5, "");
    WriteRecords(*target, 1, 3);
    // With an empty folder name the archives sit beside the log, and without an extension the
    // number goes at the end.
    EXPECT_EQ(FileNames(FDir.path()), QStringList({"trace", "trace.0001", "trace.0002"}));
    EXPECT_EQ(ReadFile(Path("trace.0002")), "r2\r\n");
}

TEST_F(FileLogTargetTest, NamesWithoutFourDigitsAreLeftAlone)
{
    ASSERT_TRUE(QDir(FDir.path()).mkdir("arch"));
    WriteFile(Path("arch/trace.abcd.log"), "other");
    WriteFile(Path("arch/trace.0004.log"), "old");
    WriteFile(Path("arch/trace.0009.log"), "newer");
    WriteFile(Path("arch/trace.12345.log"), "five digits");
    WriteFile(Path("trace.log"), "full");
    std::unique_ptr<TFileLogTarget> target = MakeTarget("trace.log", 2, "arch");
    // The existing 4-byte file is archived before r1 is written. Of 0004, 0009 and the new
    // archive, keeping two drops 0004 and renumbers 0009 to 0001 and the new one to 0002. Names
    // without exactly four digits are left untouched.
    WriteRecords(*target, 1, 1);
    EXPECT_EQ(FileNames(Path("arch")),
              QStringList({"trace.0001.log", "trace.0002.log", "trace.12345.log", "trace.abcd.log"}));
    EXPECT_EQ(ReadFile(Path("arch/trace.0001.log")), "newer");
    EXPECT_EQ(ReadFile(Path("arch/trace.0002.log")), "full");
    EXPECT_EQ(ReadFile(Path("arch/trace.abcd.log")), "other");
}

TEST_F(FileLogTargetTest, ArchiveFolderThatCannotBeMadeDeletesTheFile)
{
    std::unique_ptr<TFileLogTarget> target = MakeTarget("trace.log", 3, "no/such");
    WriteRecords(*target, 1, 2);
    // The archive folder's parent is missing, so the full file is deleted instead and r2 starts a
    // new one.
    EXPECT_EQ(ReadFile(Path("trace.log")), "r2\r\n");
}

TEST_F(FileLogTargetTest, FailedMoveKeepsTheRecords)
{
    ASSERT_TRUE(QDir(FDir.path()).mkpath("arch/trace.0001.log")); // a folder blocks the name
    std::unique_ptr<TFileLogTarget> target = MakeTarget("trace.log", 3, "arch");
    WriteRecords(*target, 1, 2);
    // When the move is blocked, the file grows past the limit and no record is lost.
    EXPECT_EQ(ReadFile(Path("trace.log")), "r1\r\nr2\r\n");
}

TEST(FileLogTarget, MaxArchiveFilesStaysWithinRange)
{
    TFileLogTarget target(true);
    target.SetMaxArchiveFiles(20000);
    // Clamped to 0 to 9999, the range a four-digit number covers.
    EXPECT_EQ(target.MaxArchiveFiles(), 9999);
    target.SetMaxArchiveFiles(-1);
    EXPECT_EQ(target.MaxArchiveFiles(), 0);
}
