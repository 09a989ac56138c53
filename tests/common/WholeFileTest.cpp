/*
 * Tests TWholeFile::Read and TWholeFile::Refusal. The first test uses a temporary directory
 * holding a FIFO, symbolic links, the directory itself, and files at and just above a size limit.
 * The second uses a file without read permission. A stale buffer shows that refused reads leave
 * the data empty.
 */
#include "common/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// The reason expected for anything that is not a regular file once links are followed.
const QString NotRegular = u"Это не обычный файл, а папка, канал или устройство"_s;
constexpr qint64 Limit = 1000;

bool WriteFile(const QString &path, qint64 size)
{
    QFile file(path);
    // resize extends the new empty file with zero bytes to exactly size, so "limit" holds 1000
    // bytes and "above" holds 1001.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

} // namespace

// Nothing here opens the FIFO: a reader that did would block the test.
TEST(WholeFile, OnlyRegularFilesWithinTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"fifo"_s);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, dir.filePath(u"zero"_s)));
    ASSERT_TRUE(QFile::link(fifo, dir.filePath(u"to-fifo"_s)));
    ASSERT_TRUE(WriteFile(dir.filePath(u"limit"_s), Limit));
    ASSERT_TRUE(WriteFile(dir.filePath(u"above"_s), Limit + 1));
    ASSERT_TRUE(QFile::link(dir.filePath(u"limit"_s), dir.filePath(u"to-limit"_s)));

    const struct
    {
        const char *Name;
        TWholeFile::TStatus Status;
        QString Reason;
    } cases[] = {
        {"limit", TWholeFile::TStatus::Read, {}},
        {"to-limit", TWholeFile::TStatus::Read, {}}, // a link to a regular file is that file
        {"fifo", TWholeFile::TStatus::Refused, NotRegular},
        {"to-fifo", TWholeFile::TStatus::Refused, NotRegular},
        {"zero", TWholeFile::TStatus::Refused, NotRegular},
        {".", TWholeFile::TStatus::Refused, NotRegular},
        {"above", TWholeFile::TStatus::Refused, u"Файл слишком большой (1001 Б, допустимо не более 1000 Б)"_s},
    };
    for (const auto &c : cases) {
        // The buffer starts non-empty, so the size check below proves that a refusal leaves it
        // empty.
        QByteArray data = "stale";
        QString reason;
        EXPECT_EQ(TWholeFile::Read(dir.filePath(QString::fromUtf8(c.Name)), Limit, data, reason), c.Status) << c.Name;
        EXPECT_EQ(reason, c.Reason) << c.Name;
        EXPECT_EQ(data.size(), c.Status == TWholeFile::TStatus::Read ? Limit : 0) << c.Name;
        // Refusal must give the same reason Read reports, and an empty one where Read succeeds.
        EXPECT_EQ(TWholeFile::Refusal(dir.filePath(QString::fromUtf8(c.Name)), Limit), c.Reason) << c.Name;
    }
}

TEST(WholeFile, UnreadableFileFailsWithTheSystemsText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"locked"_s);
    ASSERT_TRUE(WriteFile(path, 10));
    // Only write permission is left for the owner. A user who can still open the file skips the
    // test instead of failing it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the permissions are not enforced for this user";
    QByteArray data;
    QString reason;
    EXPECT_EQ(TWholeFile::Read(path, Limit, data, reason), TWholeFile::TStatus::Failed);
    EXPECT_FALSE(reason.isEmpty());
}
