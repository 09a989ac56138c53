/*
 * Tests TIniFile, which loads a settings file, serves case-insensitive reads and writes by section
 * and key, and saves back only what changed. A save keeps comments, spacing, unknown sections and
 * line endings. A failed Save must leave the old file and no other file behind, and anything but a
 * regular file of bounded size is refused. The tests build real files in QTemporaryDir, including
 * a FIFO, a device link, a size-capped process and a read-only directory, and compare the saved
 * bytes exactly.
 */
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// A settings file as people leave it: comments, a line without '=', spacing,
// Cyrillic values, a section the program does not know.
const char *const Fixture =
    "; Настройки программы\n"
    "# второй вид комментария\n"
    "\n"
    "[Common]\n"
    "FactoryMode=0\n"
    "KktSelectedIndex = 2 \n"
    "строка без знака равенства\n"
    "\n"
    "[KKTList]\n"
    "Count=1\n"
    "KKT[1].Name=Касса у окна\n"
    "KKT[1].IP=192.168.0.10\n"
    "\n"
    "[Unknown Section]\n"
    "SomethingElse=keep me\n";

// Returns empty bytes when the file cannot be opened, so a missing file and an empty one compare
// the same.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when every byte was written, so a short write counts as a failure.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(IniFile, RoundTripKeepsLayoutAndAppliesOnlyTheChange)
{
    struct TCase
    {
        const char *Name;
        std::function<void(TIniFile &)> Change;
        QString Expected;
    };
    const QString original = QString::fromUtf8(Fixture);
    // QString::replace changes every occurrence, so each searched piece must occur once in the
    // fixture for the expectation to be right.
    const auto replaced = [&](const char *before, const char *after) {
        QString text = original;
        return text.replace(QString::fromUtf8(before), QString::fromUtf8(after));
    };
    // A write of the same value keeps the original line with its spaces, and a changed line
    // becomes Key=value in the file's own spelling of the key. A new key follows the last key of
    // its section, before the blank line, and a new section comes after one blank line. Erasing a
    // section also takes the blank line after it.
    const std::vector<TCase> cases = {
        {"unchanged", [](TIniFile &) {}, original},
        {"same value written again keeps the line",
         [](TIniFile &ini) { ini.WriteInteger("common", "kktselectedindex", 2); }, original},
        {"changed value, original spelling of the key",
         [](TIniFile &ini) { ini.WriteInteger("COMMON", "KKTSELECTEDINDEX", 1); },
         replaced("KktSelectedIndex = 2 \n", "KktSelectedIndex=1\n")},
        {"new key goes to the end of its section",
         [](TIniFile &ini) { ini.WriteString("KKTList", "KKT[1].Login", "admin"); },
         replaced("KKT[1].IP=192.168.0.10\n", "KKT[1].IP=192.168.0.10\nKKT[1].Login=admin\n")},
        {"new section at the end",
         [](TIniFile &ini) { ini.WriteString("Cashier", "Name", "Иванов И. И."); },
         original + QString::fromUtf8("\n[Cashier]\nName=Иванов И. И.\n")},
        {"deleted key",
         [](TIniFile &ini) { ini.DeleteKey("Common", "FactoryMode"); },
         replaced("FactoryMode=0\n", "")},
        {"erased section",
         [](TIniFile &ini) { ini.EraseSection("kktlist"); },
         replaced("[KKTList]\nCount=1\nKKT[1].Name=Касса у окна\nKKT[1].IP=192.168.0.10\n\n", "")},
        {"line break inside a value becomes a space",
         [](TIniFile &ini) { ini.WriteString("Unknown Section", "SomethingElse", "two\r\nlines"); },
         replaced("keep me", "two lines")},
    };

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("zorv740svc.ini");
    // The fixture is written afresh for every case, so no case sees another's change.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(WriteFile(path, Fixture));
        TIniFile ini(path);
        ASSERT_TRUE(ini.Load()) << ini.ErrorText().toStdString();
        c.Change(ini);
        ASSERT_TRUE(ini.Save()) << ini.ErrorText().toStdString();
        EXPECT_EQ(QString::fromUtf8(ReadFile(path)), c.Expected);
    }
}

TEST(IniFile, ReadsWhatTheFixtureHolds)
{
    TIniFile ini;
    ini.SetText(QString::fromUtf8(Fixture));
    // Names come in file order and in the file's spelling, whatever case was asked for.
    EXPECT_EQ(ini.ReadSections(), QStringList({"Common", "KKTList", "Unknown Section"}));
    EXPECT_EQ(ini.ReadSection("kktlist"), QStringList({"Count", "KKT[1].Name", "KKT[1].IP"}));
    EXPECT_EQ(ini.ReadString("KKTList", "KKT[1].Name", ""), QString::fromUtf8("Касса у окна"));
    EXPECT_EQ(ini.ReadInteger("Common", "KktSelectedIndex", 1), 2);
    EXPECT_TRUE(ini.SectionExists("UNKNOWN SECTION"));
    EXPECT_FALSE(ini.SectionExists("Cashier"));
    EXPECT_TRUE(ini.ValueExists("Common", "FactoryMode"));
    // A line without '=' stays in the file but is no key.
    EXPECT_FALSE(ini.ValueExists("Common", "строка без знака равенства"));
}

TEST(IniFile, ToleratesWhatPeopleAndOtherProgramsWrite)
{
    struct TCase
    {
        const char *Name;
        QByteArray Text;
        std::optional<QString> Expected; // the value of [S] K
    };
    // A byte order mark and CR are dropped, and names and values are trimmed while inner spaces
    // are kept. The first of repeated keys or sections wins, and the value starts after the first
    // '='. A header without ']' is ignored, so its keys stay in the section before it.
    const std::vector<TCase> cases = {
        {"CR LF and a byte order mark", "\xEF\xBB\xBF[S]\r\nK=v\r\n", "v"},
        {"white space around names and value", "  [ S ]  \n\t K \t=  v w  \n", "v w"},
        {"case of section and key", "[s]\nk=v\n", "v"},
        {"first of repeated keys", "[S]\nK=first\nK=second\n", "first"},
        {"first of repeated sections", "[S]\nK=first\n[S]\nK=second\n", "first"},
        {"equals sign inside the value", "[S]\nK=a=b\n", "a=b"},
        {"empty value", "[S]\nK=\n", ""},
        {"comment lines are not keys", "[S]\n;K=no\n#K=no\n", std::nullopt},
        {"key before any section", "K=v\n[S]\n", std::nullopt},
        {"header without closing bracket", "[S]\n[T\nK=v\n", "v"},
        {"last line without a line break", "[S]\nK=v", "v"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        ASSERT_TRUE(WriteFile(path, c.Text));
        TIniFile ini(path);
        ASSERT_TRUE(ini.Load());
        EXPECT_EQ(ini.ValueExists("S", "K"), c.Expected.has_value());
        // A missing key yields the default, but an empty value does not.
        EXPECT_EQ(ini.ReadString("S", "K", "default"), c.Expected.value_or("default"));
    }
}

TEST(IniFile, TypedReadsFallBackToTheDefault)
{
    struct TCase
    {
        const char *Value;
        int Integer;
        bool Bool;
        double Float;
    };
    // Defaults: 7, true, 1.5.
    const std::vector<TCase> cases = {
        {"42", 42, true, 42.0},
        {"-3", -3, true, -3.0},
        {"0", 0, false, 0.0},
        {"12abc", 7, true, 1.5},
        {"", 7, true, 1.5},
        {"99999999999", 7, true, 99999999999.0},
        {"2,25", 7, true, 2.25},
        {"0.5", 7, true, 0.5},
        {"nan", 7, true, 1.5},
    };
    // ReadInteger falls back to 7 on trailing text, an empty value or a number beyond 32 bits.
    // ReadFloat parses that large number and accepts a comma, but not "nan". Among these values
    // ReadBool gives false only for "0".
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Value);
        TIniFile ini;
        ini.SetText(QStringLiteral("[S]\nK=") + QString::fromUtf8(c.Value) + QStringLiteral("\n"));
        EXPECT_EQ(ini.ReadInteger("S", "K", 7), c.Integer);
        EXPECT_EQ(ini.ReadBool("S", "K", true), c.Bool);
        EXPECT_EQ(ini.ReadFloat("S", "K", 1.5), c.Float);
    }

    // With no text at all, every read returns its default.
    TIniFile ini;
    EXPECT_EQ(ini.ReadString("S", "K", "d"), QStringLiteral("d"));
    EXPECT_FALSE(ini.ReadBool("S", "K", false));
    EXPECT_EQ(ini.ReadInt64("S", "K", -1), -1);
}

TEST(IniFile, TypedWritesReadBack)
{
    TIniFile ini;
    EXPECT_TRUE(ini.WriteBool("S", "On", true));
    EXPECT_TRUE(ini.WriteBool("S", "Off", false));
    EXPECT_TRUE(ini.WriteInteger("S", "ReasonCode", Q_INT64_C(0x80000001)));
    EXPECT_TRUE(ini.WriteFloat("S", "Price", 0.1));
    // Booleans are written as 1 and 0 and a float in a form that reads back equal, each key
    // appended in call order under one new section.
    EXPECT_EQ(ini.Text(), QStringLiteral("[S]\nOn=1\nOff=0\nReasonCode=2147483649\nPrice=0.1\n"));
    EXPECT_EQ(ini.ReadInt64("S", "ReasonCode", 0), Q_INT64_C(0x80000001));
    // 0x80000001 is 2147483649, one above the int maximum, so ReadInteger gives the default while
    // ReadInt64 reads the value.
    EXPECT_EQ(ini.ReadInteger("S", "ReasonCode", -1), -1); // beyond 32 bits
    EXPECT_EQ(ini.ReadFloat("S", "Price", 0), 0.1);

    // Names that would not read back as the same key are refused.
    for (const char *key : {"", "  ", "a=b", ";k", "#k", "[k", "a\nb"})
        EXPECT_FALSE(ini.WriteString("S", key, "v")) << key;
    // Sections that are empty or hold ']' or a line break are refused too, and no refused write
    // creates a section.
    for (const char *section : {"", "a]b", "a\nb"})
        EXPECT_FALSE(ini.WriteString(section, "K", "v")) << section;
    EXPECT_EQ(ini.ReadSections(), QStringList({"S"}));
}

TEST(IniFile, KeepsCrLfAndWritesNoByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reg.ini");
    // The byte order mark is dropped on save, and the new key takes the CRLF ending the file
    // already uses.
    ASSERT_TRUE(WriteFile(path, "\xEF\xBB\xBF[RegistrationInfo]\r\nOwnerName=ООО\r\n"));
    TIniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteString("RegistrationInfo", "OwnerInn", "7700000000");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadFile(path), QByteArray("[RegistrationInfo]\r\nOwnerName=ООО\r\nOwnerInn=7700000000\r\n"));
}

TEST(IniFile, ReadsWindows1251FilesAndSavesThemAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reg.ini");
    // These bytes are not valid UTF-8, so the file is read as Windows-1251; Save then writes every
    // line in UTF-8 even though none was changed.
    ASSERT_TRUE(WriteFile(path, "[RegistrationInfo]\r\nOwnerName=\xCE\xCE\xCE \xAB\xD0\xEE\xEC\xE0\xF8\xEA\xE0\xBB\r\n"));
    TIniFile ini(path);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("RegistrationInfo", "OwnerName", ""), QString::fromUtf8("ООО «Ромашка»"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadFile(path), QByteArray("[RegistrationInfo]\r\nOwnerName=ООО «Ромашка»\r\n"));
}

// A hand edit left one line of a UTF-8 file in Windows-1251 ("Пермь").
TEST(IniFile, StrayBytesInAUtf8FileLeaveTheRestUtf8AndGoBackAsTheyWere)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("reg.cfg");
    const QByteArray original = "[RegistrationInfo]\r\nOwnerName=ООО \"Ромашка\"\r\n"
                                "KktAddress=\xCF\xE5\xF0\xEC\xFC\r\nCashierName=Иванов\r\n";
    ASSERT_TRUE(WriteFile(path, original));
    TIniFile ini(path);
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadString("RegistrationInfo", "OwnerName", ""), QString::fromUtf8("ООО \"Ромашка\""));
    // Each stray byte reads as one replacement character, while the UTF-8 lines around it decode
    // normally.
    EXPECT_EQ(ini.ReadString("RegistrationInfo", "KktAddress", ""), QString(5, QChar::ReplacementCharacter));

    ini.WriteString("RegistrationInfo", "CashierName", QString::fromUtf8("Петров"));
    ASSERT_TRUE(ini.Save());
    QByteArray expected = original;
    // Untouched lines, the stray bytes included, are written back byte for byte; only the changed
    // line is new.
    EXPECT_EQ(ReadFile(path), expected.replace("Иванов", "Петров"));

    // A changed line is written as UTF-8 like any other.
    ini.WriteString("RegistrationInfo", "KktAddress", QString::fromUtf8("Пермь"));
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadFile(path), expected.replace("\xCF\xE5\xF0\xEC\xFC", "Пермь"));
}

// Nothing here opens the FIFO: a loader that did would block the test.
TEST(IniFile, WhatIsNoRegularFileIsNeitherLoadedNorReplaced)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.ini");
    // A FIFO and a symbolic link to a device stand for paths that are no regular file, and loading
    // must detect this without opening them.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.ini");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString &path : {fifo, zero}) {
        SCOPED_TRACE(path.toStdString());
        TIniFile ini(path);
        EXPECT_FALSE(ini.Load());
        // Load and Save refuse such a path with the same error text, and the FIFO and the link are
        // left in place.
        EXPECT_EQ(ini.ErrorText(), QString::fromUtf8("Это не обычный файл, а папка, канал или устройство"));
        ini.WriteString("Common", "KktSelectedIndex", "1");
        EXPECT_FALSE(ini.Save());
        EXPECT_EQ(ini.ErrorText(), QString::fromUtf8("Это не обычный файл, а папка, канал или устройство"));
    }
    struct stat status {};
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO stays in place";
    EXPECT_EQ(QFileInfo(zero).symLinkTarget(), QString("/dev/zero"));
    EXPECT_TRUE(QFileInfo("/dev/zero").exists());

    const QString big = dir.filePath("big.ini");
    QFile file(big);
    // resize makes a file one byte over MaxFileSize without writing its bytes, and Load refuses
    // it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(TIniFile::MaxFileSize + 1));
    TIniFile ini(big);
    EXPECT_FALSE(ini.Load());
    EXPECT_TRUE(ini.ErrorText().startsWith(QString::fromUtf8("Файл слишком большой"))) << ini.ErrorText().toStdString();
}

TEST(IniFile, ListCountsAreCutToTheKeysOfTheirSection)
{
    TIniFile ini;
    // [L] holds three keys, Count itself included, so 2147483647 is cut to 3; [N] holds two.
    ini.SetText("[L]\nCount=2147483647\nItem[1]=a\nItem[2]=b\n[M]\nCount=1\n[N]\nCount=x\nA=1\n");
    EXPECT_EQ(ini.ReadCount("L", "Count", 0), 3);
    EXPECT_EQ(ini.ReadCount("M", "Count", 0), 1) << "a count within the section stays";
    EXPECT_EQ(ini.ReadCount("N", "Count", 7), 2) << "a malformed count gives the default, cut too";
    EXPECT_EQ(ini.ReadCount("Missing", "Count", 7), 7) << "a missing count gives the default";
}

TEST(IniFile, MissingFileIsEmptyAndTheFirstSaveCreatesIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    TIniFile ini(path);
    // A missing file loads as empty with success. The first Save creates it with LF endings and a
    // blank line between sections, and an empty value still writes its key.
    ASSERT_TRUE(ini.Load());
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    ini.WriteInteger("Common", "KktSelectedIndex", 1);
    ini.WriteString("Cashier", "Name", "");
    ASSERT_TRUE(ini.Save());
    EXPECT_EQ(ReadFile(path), QByteArray("[Common]\nKktSelectedIndex=1\n\n[Cashier]\nName=\n"));
}

TEST(IniFile, UnreadableFileFailsWithText)
{
    QTemporaryDir dir;
    TIniFile ini(dir.path()); // a directory is no file to read
    EXPECT_FALSE(ini.Load());
    EXPECT_FALSE(ini.ErrorText().isEmpty());
}

TEST(IniFile, FailedSaveLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zorv740svc.ini");
    ASSERT_TRUE(WriteFile(path, Fixture));
    TIniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteString("Common", "Big", QString(100000, QLatin1Char('x')));

    // The disk fills up in the middle of the write.
    struct rlimit saved {};
    // A file-size limit of 4096 bytes makes the 100000-character write fail partway. SIGXFSZ is
    // ignored, so the write returns an error instead of the signal ending the process.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool saved1 = ini.Save();
    // The limit and the handler are restored right after Save, so the checks and later tests run
    // without the cap.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved1);
    EXPECT_FALSE(ini.ErrorText().isEmpty());
    EXPECT_EQ(ReadFile(path), QByteArray(Fixture));
    // Only the original file may remain, so anything Save wrote beside it must be gone after the
    // failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"zorv740svc.ini"})); // no temporary left
}

TEST(IniFile, SaveIntoReadOnlyDirectoryFailsCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("zorv740svc.ini");
    ASSERT_TRUE(WriteFile(path, Fixture));
    // The directory loses its write permission while the file itself stays writable, so Save fails
    // only if it needs to create an entry in the directory.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // A probe write shows whether the permission is enforced; for a user who bypasses it, the test
    // is skipped below.
    const bool enforced = !WriteFile(dir.filePath("probe"), "x");
    TIniFile ini(path);
    ASSERT_TRUE(ini.Load());
    ini.WriteString("Common", "KktSelectedIndex", "3");
    const bool saved = ini.Save();
    // Write permission is restored before the skip or any check, so QTemporaryDir can remove the
    // directory.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!enforced)
        GTEST_SKIP() << "the permissions are not enforced for this user";
    EXPECT_FALSE(saved);
    EXPECT_FALSE(ini.ErrorText().isEmpty());
    EXPECT_EQ(ReadFile(path), QByteArray(Fixture));
}
