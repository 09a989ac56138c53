/*
 * Unit tests for the report helpers and the report folder. LeadingName reads the name at the head
 * of a report, SafeFileName reduces it to a plain file name or to nothing, and FnStateRefusal
 * gives the refusal text for each drive state. TCrptReportFolder is used in a fixed order.
 * PrepareDownload makes the folder and moves any earlier download aside, and the report is then
 * written at DownloadPath. FinalPath picks its destination from its leading bytes, and Rename
 * moves it there, leaving it in place on failure.
 */
#include "fiscal/CrptReport.h"

#include "support/QStringPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(CrptReportTest, TheNameIsTheTextBeforeTheZeroByteOfTheFirst66Bytes)
{
    // The name stops at the first zero byte, and the rest ("body") is ignored.
    EXPECT_EQ(TCrptReport::LeadingName(QByteArray("crpt_1.crpt\0body", 16)), u"crpt_1.crpt"_s);
    // A zero byte at the start gives an empty name.
    EXPECT_EQ(TCrptReport::LeadingName(QByteArray("\0crpt_1.crpt", 12)), QString());
    // No zero byte: all 66 bytes, a short file padded with spaces.
    EXPECT_EQ(TCrptReport::LeadingName("abc"), u"abc"_s + QString(63, u' '));
    // The zero byte at offset 70 lies outside the window, so the first 66 x characters are the
    // name.
    EXPECT_EQ(TCrptReport::LeadingName(QByteArray(70, 'x') + '\0'), QString(66, u'x'));
    // The expected text shows these bytes read one per character, not as UTF-8.
    EXPECT_EQ(TCrptReport::LeadingName(QByteArray("\xCE\xF2\xF7\xE5\xF2.crpt\0", 12)), u"Отчет.crpt"_s);
}

TEST(CrptReportTest, OnlyAPlainNameInsideTheFolderIsUsed)
{
    struct TCase
    {
        QString Name;
        QString Expected; // empty: the download name is kept
    };
    // Directory parts are stripped for both separators and for a drive prefix. The result is empty
    // for names that are empty, only dots or only spaces, that end in a separator, that hold
    // control characters, or that have the bare drive-relative form "C:x".
    const TCase cases[] = {
        {u"crpt_7380.crpt"_s, u"crpt_7380.crpt"_s},
        {u"../../x"_s, u"x"_s},
        {u"/etc/x"_s, u"x"_s},
        {u"a\\..\\..\\b"_s, u"b"_s},
        {u"C:\\reports\\r.crpt"_s, u"r.crpt"_s},
        {u"dir/"_s, QString()},
        {u""_s, QString()},
        {u"."_s, QString()},
        {u".."_s, QString()},
        {u"a/.."_s, QString()},
        {u"   "_s, QString()},
        {u"x\u0001y"_s, QString()},
        {u"bad\ny"_s, QString()},
        {u"C:x"_s, QString()},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TCrptReport::SafeFileName(c.Name), c.Expected) << c.Name.toStdString();
}

TEST(CrptReportTest, FnStatesOtherThanFiscalModeAreRefused)
{
    // Only fiscal mode is accepted. Every other state gets the common prefix, a blank line made of
    // CRLFs, then its own text.
    EXPECT_EQ(TCrptReport::FnStateRefusal(fsFiscalMode), QString());
    const QString prefix = u"Текущее состояние ФН не позволяет выполнить операцию.\r\n\r\n"_s;
    EXPECT_EQ(TCrptReport::FnStateRefusal(fsReadyForFiscalization), prefix + u"ФН в режиме ожидания фискализации."_s);
    EXPECT_EQ(TCrptReport::FnStateRefusal(fsPostFiscalMode),
              prefix + u"Постфискальный режим (идет передача ФД в ОФД)."_s);
    EXPECT_EQ(TCrptReport::FnStateRefusal(fsClosed), prefix + u"ФН закрыт. Только чтение данных из архива."_s);
    EXPECT_EQ(TCrptReport::FnStateRefusal(fsUnknown), prefix + u"Неизвестный статус ФН"_s);
}

class CrptReportFolderTest : public ::testing::Test
{
protected:
    // Builds paths inside the CRPT subfolder, the same folder Folder is built on.
    QString Path(const QString &name) const { return QDir(Dir.path() + u"/CRPT"_s).filePath(name); }

    // ASSERT_TRUE inside this helper returns only from the helper, and the test goes on.
    static void Write(const QString &path, const QByteArray &data)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        // A marker instead of empty data makes a missing file show up plainly in a failed
        // comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir Dir;
    // Dir is declared before Folder, so the temporary folder exists when Folder is built from its
    // path.
    TCrptReportFolder Folder{Dir.path() + u"/CRPT"_s};
};

TEST_F(CrptReportFolderTest, ADownloadLeftByAnEarlierRunIsMovedAsideNeverDeleted)
{
    QString error;
    // The first call creates the CRPT folder itself.
    ASSERT_TRUE(Folder.PrepareDownload(error)) << error.toStdString();
    EXPECT_TRUE(QDir(Dir.path() + u"/CRPT"_s).exists());
    Write(Folder.DownloadPath(), "first");
    ASSERT_TRUE(Folder.PrepareDownload(error));
    Write(Folder.DownloadPath(), "second");
    // Each call moves the existing download to the next free number. "first" went to (2), "second"
    // to (3), and no download file remains.
    ASSERT_TRUE(Folder.PrepareDownload(error));
    EXPECT_FALSE(QFile::exists(Folder.DownloadPath()));
    EXPECT_EQ(Read(Path(u"crpt_rep (2).cr"_s)), "first");
    EXPECT_EQ(Read(Path(u"crpt_rep (3).cr"_s)), "second");
}

TEST_F(CrptReportFolderTest, TheDownloadTakesTheReportsOwnNameReplacingAReportOfThatName)
{
    QString error;
    ASSERT_TRUE(Folder.PrepareDownload(error));
    Write(Path(u"r.crpt"_s), QByteArray("r.crpt\0older", 12));
    Write(Folder.DownloadPath(), QByteArray("r.crpt\0newer", 12));
    // FinalPath takes the name from the downloaded bytes, here r.crpt.
    const QString finalPath = Folder.FinalPath(Read(Folder.DownloadPath()));
    EXPECT_EQ(finalPath, Path(u"r.crpt"_s));
    // The existing r.crpt, which starts with the same leading name, is replaced by the newer
    // report.
    ASSERT_TRUE(Folder.Rename(finalPath));
    EXPECT_EQ(Read(finalPath), QByteArray("r.crpt\0newer", 12));
    EXPECT_FALSE(QFile::exists(Folder.DownloadPath()));
}

// The name the register gives may be that of any file in the folder.
TEST_F(CrptReportFolderTest, ANameTakenByAnotherFileOrALinkGivesAFreeNameBeside)
{
    QString error;
    ASSERT_TRUE(Folder.PrepareDownload(error));
    Write(Path(u"authorized_keys"_s), "ssh-ed25519 AAAA engineer");
    Write(Dir.filePath(u"outside.txt"_s), "outside");
    // A link inside the folder that points at a file outside it.
    ASSERT_TRUE(QFile::link(Dir.filePath(u"outside.txt"_s), Path(u"r.crpt"_s)));
    const struct
    {
        QByteArray Head;
        QString Final;
    } cases[] = {
        {QByteArray("authorized_keys\0report", 23), Path(u"authorized_keys (2)"_s)},
        {QByteArray("r.crpt\0report", 13), Path(u"r (2).crpt"_s)},
    };
    // The free name puts " (2)" before the extension, or at the end when there is none. The other
    // file and the link target keep their content, and the link stays a link.
    for (const auto &c : cases) {
        Write(Folder.DownloadPath(), c.Head);
        EXPECT_EQ(Folder.FinalPath(c.Head), c.Final);
        ASSERT_TRUE(Folder.Rename(Folder.FinalPath(c.Head)));
        EXPECT_EQ(Read(c.Final), c.Head);
    }
    EXPECT_EQ(Read(Path(u"authorized_keys"_s)), "ssh-ed25519 AAAA engineer");
    EXPECT_EQ(Read(Dir.filePath(u"outside.txt"_s)), "outside");
    EXPECT_TRUE(QFileInfo(Path(u"r.crpt"_s)).isSymLink());
}

TEST_F(CrptReportFolderTest, AnUnusableNameKeepsTheDownloadName)
{
    // Three names all leave the report at DownloadPath: "..", an empty name, and a name that
    // differs from the download name only in letter case.
    for (const QByteArray &head : {QByteArray("..\0", 3), QByteArray("\0", 1), QByteArray("CRPT_REP.CR\0", 12)})
        EXPECT_EQ(Folder.FinalPath(head), Folder.DownloadPath()) << head.toStdString();
}

TEST_F(CrptReportFolderTest, AFailedRenameLeavesTheReportUnderTheDownloadName)
{
    QString error;
    ASSERT_TRUE(Folder.PrepareDownload(error));
    Write(Folder.DownloadPath(), "report");
    ASSERT_TRUE(QDir().mkpath(Path(u"taken"_s))); // a folder where the report would go
    // A folder at the target makes Rename return false and keeps the data under the download name.
    EXPECT_FALSE(Folder.Rename(Path(u"taken"_s)));
    EXPECT_EQ(Read(Folder.DownloadPath()), "report");
}

} // namespace
