/*
 * Tests TSettings, whose reads go to the file on disk each time and whose writes reach it at once.
 * Keys are typed SettingKeys with defaults, passwords pass through the secret protector, and
 * TSettingsBatch collects writes that Commit saves together. TKktList maps the register list onto
 * the KKTList section as Count plus KKT[n] keys, and TServiceFiles reads file paths with
 * factory-mode defaults. The fixture edits the file behind the object with WriteFile and reads its
 * raw bytes with FileBytes.
 */
#include "settings/AesGcmSecretProtector.h"
#include "settings/KktList.h"
#include "settings/ServiceFiles.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

#include <sys/stat.h>

namespace {

using namespace Qt::Literals::StringLiterals;

class SettingsTest : public ::testing::Test
{
protected:
    // Dir is declared before the other members, so the temporary folder exists before the key path
    // and file name are built from it. It is also removed only after those members are gone.
    SettingsTest()
        : Protector(std::make_shared<TAesGcmSecretProtector>(Dir.filePath(u"key/secret.key"_s))),
          Settings(Dir.filePath(u"zorv740svc.ini"_s), Protector)
    {
    }

    QByteArray FileBytes() const
    {
        QFile file(Settings.FileName());
        // Empty when the file is missing or cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void WriteFile(const QByteArray &text) const
    {
        QFile file(Settings.FileName());
        // A truncating rewrite that bypasses TSettings, as a person editing the file would.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir Dir;
    std::shared_ptr<TAesGcmSecretProtector> Protector;
    TSettings Settings;
};

TEST_F(SettingsTest, MissingFileGivesTheDocumentedDefaults)
{
    const QList<TKktEntry> list = TKktList::ReadAll(Settings);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0], (TKktEntry{u"Касса 1"_s, u"192.168.0.1"_s, 49152, u"Talvoni"_s, u"admin"_s, u"30"_s}));
    EXPECT_EQ(Settings.Read(SettingKeys::KktSelectedIndex), 1);
    EXPECT_EQ(Settings.Read(SettingKeys::ConnectionTimeout), 5);
    EXPECT_FALSE(Settings.Read(SettingKeys::ConnectionLog));
    EXPECT_FALSE(Settings.Read(SettingKeys::ScannerEnabled));
    EXPECT_EQ(Settings.Read(SettingKeys::ScannerPort), 1);
    EXPECT_EQ(Settings.Read(SettingKeys::CashierName), QString());
    EXPECT_EQ(Settings.Read(SettingKeys::CashierInn), QString());
    EXPECT_FALSE(Settings.Read(SettingKeys::FactoryMode));
    EXPECT_FALSE(QFile::exists(Settings.FileName())) << "reading never creates the file";
}

TEST_F(SettingsTest, DefaultPasswordsOfNewEntriesAreSettings)
{
    // Entry 1 is absent from the file, so both of its passwords come from the Defaults section
    // instead of the built-in values.
    WriteFile("[Defaults]\nConnPass=Другой\nPass=17\n");
    const TKktEntry entry = TKktList::ReadEntry(Settings, 1);
    EXPECT_EQ(entry.ConnPass, u"Другой"_s);
    EXPECT_EQ(entry.Pass, u"17"_s);
}

TEST_F(SettingsTest, EveryWriteReachesTheFileAndEveryReadSeesIt)
{
    ASSERT_TRUE(Settings.Write(SettingKeys::CashierName, u"Иванов И.И."_s));
    TSettings other(Settings.FileName(), Protector);
    EXPECT_EQ(other.Read(SettingKeys::CashierName), u"Иванов И.И."_s);

    // The section appended by hand is seen by the next read with no reload call, and the earlier
    // key stays.
    WriteFile(FileBytes() + "[Connection]\nTimeout=12\n"); // edited behind the program's back
    EXPECT_EQ(Settings.Read(SettingKeys::ConnectionTimeout), 12);
    EXPECT_EQ(Settings.Read(SettingKeys::CashierName), u"Иванов И.И."_s);
}

TEST_F(SettingsTest, MalformedNumbersReadAsDefaultsAndOddOnesAsWritten)
{
    const struct
    {
        const char *Stored;
        int Expected;
    } cases[] = {{"abc", 5}, {"12abc", 5}, {"", 5}, {"99999999999", 5}, {"0", 0}, {"-3", -3}, {"999", 999}};
    for (const auto &c : cases) {
        WriteFile(QByteArray("[Connection]\nTimeout=") + c.Stored + "\n");
        EXPECT_EQ(Settings.Read(SettingKeys::ConnectionTimeout), c.Expected) << c.Stored;
    }
    const struct
    {
        const char *Stored;
        bool Expected;
    } flags[] = {{"1", true}, {"0", false}, {"2", true}, {"-1", true}, {"yes", true}, {"", true}};
    for (const auto &c : flags) {
        WriteFile(QByteArray("[COMScaner]\nEnabled=") + c.Stored + "\n");
        // The default passed is true, so only a number can make it false.
        EXPECT_EQ(Settings.ReadBool(u"COMScaner"_s, u"Enabled"_s, true), c.Expected) << c.Stored;
    }
}

TEST_F(SettingsTest, RewritingTheListRenumbersWithoutGaps)
{
    const QList<TKktEntry> three = {
        {u"Касса у окна"_s, u"10.0.0.1"_s, 49152, u"c1"_s, u"admin"_s, u"p1"_s},
        {u"Склад"_s, u"10.0.0.2"_s, 5000, u"c2"_s, u"user2"_s, u"p2"_s},
        {u"Третья"_s, u"10.0.0.3"_s, 6000, u"c3"_s, u"user3"_s, u"p3"_s},
    };
    ASSERT_TRUE(TKktList::WriteAll(Settings, three));
    EXPECT_EQ(TKktList::ReadAll(Settings), three);

    // With the middle entry deleted, the old third becomes KKT[2] and every KKT[3] key is removed,
    // so Count and the numbering stay contiguous.
    ASSERT_TRUE(TKktList::WriteAll(Settings, {three[0], three[2]})); // the second one deleted
    EXPECT_EQ(Settings.ReadInteger(TKktList::Section, u"Count"_s, 0), 2);
    EXPECT_EQ(TKktList::ReadEntry(Settings, 2), three[2]);
    EXPECT_FALSE(FileBytes().contains("KKT[3]"));

    // An index beyond the list reads as a default entry; nothing corrects it.
    EXPECT_EQ(TKktList::ReadEntry(Settings, 5), TKktList::DefaultEntry(Settings));
}

// Count is believed up to the number of keys in the section: entries beyond
// the stored ones still read as defaults, but the list stays as short as the
// file, and the window that shows it appears at once.
TEST_F(SettingsTest, AnAbsurdCountIsCutToTheKeysOfTheList)
{
    WriteFile("[KKTList]\nCount=2147483647\nKKT[1].Name=Касса у окна\nKKT[1].IP=10.0.0.1\nKKT[2].Name=Склад\n");
    // The section holds four keys counting Count, so 2147483647 is cut to 4: two stored names,
    // then two default entries. Entry 2 has only a name, so its other fields are defaults.
    EXPECT_EQ(TKktList::ReadNames(Settings), (QStringList{u"Касса у окна"_s, u"Склад"_s, u"Касса 1"_s, u"Касса 1"_s}));
    const QList<TKktEntry> list = TKktList::ReadAll(Settings);
    ASSERT_EQ(list.size(), 4);
    EXPECT_EQ(list[0].IP, u"10.0.0.1"_s);
    EXPECT_EQ(list[3], TKktList::DefaultEntry(Settings));
}

TEST_F(SettingsTest, AStrayByteLeavesTheRestOfTheFileAsItWas)
{
    const QByteArray cashier = "[Cashier]\nName=ООО \"Ромашка\"\n";
    // These bytes are not valid UTF-8, yet the file must keep them byte for byte.
    const QByteArray logo = "[Files]\nLogoFilename=C:\\\xCB\xEE\xE3\xEE.bmp\n"; // "Лого" in Windows-1251
    WriteFile(cashier + logo);
    EXPECT_EQ(Settings.Read(SettingKeys::CashierName), u"ООО \"Ромашка\""_s);
    ASSERT_TRUE(Settings.Write(SettingKeys::ConnectionTimeout, 7));
    // The untouched lines come back exactly, and the new section is appended after a blank line.
    EXPECT_EQ(FileBytes(), cashier + logo + "\n[Connection]\nTimeout=7\n");
}

// Nothing here opens the FIFO: a settings object that did would block.
TEST_F(SettingsTest, ASettingsFileThatIsNoRegularFileGivesDefaultsAndIsNotReplaced)
{
    using TMake = bool (*)(const QString &);
    // Lambdas without captures convert to the plain function pointer TMake.
    const TMake makeFifo = [](const QString &path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; };
    const TMake linkToZero = [](const QString &path) { return QFile::link(u"/dev/zero"_s, path); };
    for (const TMake make : {makeFifo, linkToZero}) {
        QFile::remove(Settings.FileName());
        // For both kinds of special file, reads must give defaults and the write must be refused
        // with a fixed message, leaving the special file in place.
        ASSERT_TRUE(make(Settings.FileName()));
        EXPECT_EQ(Settings.Read(SettingKeys::ConnectionTimeout), 5);
        EXPECT_EQ(TKktList::ReadNames(Settings), QStringList{u"Касса 1"_s});
        EXPECT_FALSE(Settings.Write(SettingKeys::ConnectionTimeout, 7));
        EXPECT_EQ(Settings.ErrorText(), u"Это не обычный файл, а папка, канал или устройство"_s);
        EXPECT_FALSE(QFileInfo(Settings.FileName()).isFile()) << "not replaced by a regular file";
    }
}

TEST_F(SettingsTest, PasswordsAreNeverStoredInClear)
{
    ASSERT_TRUE(TKktList::WriteAll(Settings, {{u"Касса"_s, u"10.0.0.1"_s, 1, u"ConnSecret"_s, u"admin"_s, u"UserSecret"_s}}));
    const QByteArray file = FileBytes();
    EXPECT_FALSE(file.contains("ConnSecret"));
    EXPECT_FALSE(file.contains("UserSecret"));
    // Protected values carry the protector's {AES256-GCM} prefix.
    EXPECT_TRUE(file.contains("KKT[1].Pass={AES256-GCM}"));
    EXPECT_EQ(TKktList::ReadEntry(Settings, 1).Pass, u"UserSecret"_s);
}

TEST_F(SettingsTest, PlainPasswordsOfOlderFilesAreReadAndStoredProtected)
{
    // Plain values from an older file. The first ReadEntry returns them and rewrites both
    // passwords in protected form, while other keys stay.
    WriteFile("[KKTList]\nCount=1\nKKT[1].ConnPass=Talvoni\nKKT[1].Pass=30\nKKT[1].Name=Касса\n");
    EXPECT_EQ(TKktList::ReadEntry(Settings, 1).Pass, u"30"_s);
    const QByteArray file = FileBytes();
    EXPECT_FALSE(file.contains("Pass=30"));
    EXPECT_FALSE(file.contains("Talvoni"));
    EXPECT_TRUE(file.contains("KKT[1].Name=Касса")) << "other keys stay";
    EXPECT_EQ(TKktList::ReadEntry(Settings, 1).ConnPass, u"Talvoni"_s);
}

TEST_F(SettingsTest, AlteredOrMovedPasswordsReadAsEmpty)
{
    ASSERT_TRUE(Settings.WriteSecret(TKktList::Section, u"KKT[1].Pass"_s, u"30"_s));
    QByteArray file = FileBytes();
    // Pass={AES256-GCM} is 17 characters, so +20 lands on the fourth Base64 character. Swapping it
    // between A and B alters the payload, so the read gives an empty string rather than the
    // default passed in.
    const qsizetype at = file.indexOf("Pass={AES256-GCM}") + 20;
    file[at] = file[at] == 'A' ? 'B' : 'A';
    WriteFile(file);
    EXPECT_EQ(Settings.ReadSecret(TKktList::Section, u"KKT[1].Pass"_s, u"default"_s), QString());

    ASSERT_TRUE(Settings.WriteSecret(TKktList::Section, u"KKT[1].Pass"_s, u"30"_s));
    // Under another key name the text no longer matches its context, so it also reads as empty.
    WriteFile(FileBytes().replace("KKT[1].Pass", "KKT[2].Pass"));
    EXPECT_EQ(Settings.ReadSecret(TKktList::Section, u"KKT[2].Pass"_s, u"default"_s), QString());
}

TEST_F(SettingsTest, ReadOnlyFileIsLeftAsItWas)
{
    ASSERT_TRUE(Settings.Write(SettingKeys::CashierName, u"Петров"_s));
    const QByteArray before = FileBytes();
    // With the file read-only, the save must fail and leave both the bytes and the old value as
    // they were.
    ASSERT_TRUE(QFile::setPermissions(Settings.FileName(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));

    EXPECT_FALSE(Settings.Write(SettingKeys::CashierName, u"Сидоров"_s));
    EXPECT_FALSE(Settings.ErrorText().isEmpty());
    EXPECT_EQ(FileBytes(), before);
    EXPECT_EQ(Settings.Read(SettingKeys::CashierName), u"Петров"_s);
}

TEST_F(SettingsTest, FailedBatchSavesNothing)
{
    ASSERT_TRUE(Settings.Write(SettingKeys::CashierName, u"Петров"_s));
    TSettingsBatch batch(Settings);
    batch.WriteString(u"Cashier"_s, u"Name"_s, u"Сидоров"_s);
    // An equals sign cannot be part of an ini key. This bad write makes Commit fail, and the valid
    // Name write in the same batch is not saved either.
    batch.WriteString(u"Cashier"_s, u"bad=key"_s, u"x"_s);
    EXPECT_FALSE(batch.Commit());
    EXPECT_EQ(Settings.Read(SettingKeys::CashierName), u"Петров"_s);
}

// Two copies of the program on one settings folder, each saving its own
// keys over and over: neither ever replaces the file with a version that
// lacks the other's saves.
TEST_F(SettingsTest, TwoCopiesSavingAtOnceLoseNothingOfEachOther)
{
    constexpr int Rounds = 40;
    // Each thread has its own TSettings on the same file, as a second program would. Every Commit
    // must merge with what is on disk, or the rounds of the other section would vanish from the
    // final file.
    const auto copy = [this](const QString &section) {
        TSettings settings(Settings.FileName(), Protector);
        for (int round = 0; round < Rounds; ++round) {
            TSettingsBatch batch(settings);
            batch.WriteInteger(section, u"Round"_s + QString::number(round), round);
            EXPECT_TRUE(batch.Commit()) << settings.ErrorText().toStdString();
        }
    };
    std::thread first(copy, u"First"_s);
    std::thread second(copy, u"Second"_s);
    first.join();
    second.join();
    // TIniFile reads the file directly, so the counts reflect what reached disk.
    TIniFile ini(Settings.FileName());
    ASSERT_TRUE(ini.Load());
    EXPECT_EQ(ini.ReadSection(u"First"_s).size(), Rounds);
    EXPECT_EQ(ini.ReadSection(u"Second"_s).size(), Rounds);
    EXPECT_FALSE(QFile::exists(Settings.FileName() + u".lock"_s)) << "the lock is gone with the last batch";
}

TEST_F(SettingsTest, ServiceFilesDefaultToShippedFilesInFactoryMode)
{
    // Outside factory mode no defaults apply. In factory mode the two FwWiFiUpdateFilename paths
    // and LogoFilename default to files in the given program folder, while FwUpdateFilename stays
    // empty.
    const TServiceFiles normal = TServiceFiles::Read(Settings, u"/opt/zorv/"_s, false);
    EXPECT_EQ(normal.FwWiFiUpdateFilename1, QString());
    EXPECT_EQ(normal.LogoFilename, QString());
    const TServiceFiles factory = TServiceFiles::Read(Settings, u"/opt/zorv/"_s, true);
    EXPECT_EQ(factory.FwUpdateFilename, QString());
    EXPECT_EQ(factory.FwWiFiUpdateFilename1, u"/opt/zorv/8266WFB1.bin"_s);
    EXPECT_EQ(factory.FwWiFiUpdateFilename2, u"/opt/zorv/8266WFB2.bin"_s);
    EXPECT_EQ(factory.LogoFilename, u"/opt/zorv/ilogo.bmp"_s);

    TSettingsBatch batch(Settings);
    // Fields in the order read back below: FwUpdateFilename, FwWiFiUpdateFilename1,
    // FwWiFiUpdateFilename2, LogoFilename.
    TServiceFiles{u"/fw.bin"_s, QString(), u"/w2.bin"_s, u"/logo.bmp"_s}.Write(batch);
    ASSERT_TRUE(batch.Commit());
    const TServiceFiles stored = TServiceFiles::Read(Settings, u"/opt/zorv/"_s, true);
    EXPECT_EQ(stored.FwUpdateFilename, u"/fw.bin"_s);
    EXPECT_EQ(stored.FwWiFiUpdateFilename1, QString()) << "a stored empty path is not replaced by the default";
    EXPECT_EQ(stored.LogoFilename, u"/logo.bmp"_s);
}

} // namespace

namespace {

// A write killed before its rename leaves "zorv740svc.ini.XXXXXX"; the next
// start removes it unless it may belong to a write in progress.
TEST(SettingsStartTest, StrayTemporaryFilesOfKilledWritesAreRemoved)
{
    QTemporaryDir dir;
    // Writes a small file and sets its modification time ageSecs seconds in the past.
    const auto touch = [&](const QString &name, qint64 ageSecs) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Main]\n");
        file.flush();
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSecs), QFileDevice::FileModificationTime));
    };
    touch(u"zorv740svc.ini.Ab12Cd"_s, 3600);
    touch(u"zorv740svc.ini.Xy34Zw"_s, 0);      // a write in progress now
    // A three-letter suffix rather than the six characters of a temporary name, so the file is
    // kept despite its age.
    touch(u"zorv740svc.ini.bak"_s, 3600);
    touch(u"other.ini.Ab12Cd"_s, 3600);
    // No protector is needed, because the cleanup happens in the constructor.
    TSettings settings(dir.filePath(u"zorv740svc.ini"_s), nullptr);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"zorv740svc.ini.Ab12Cd"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"zorv740svc.ini.Xy34Zw"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"zorv740svc.ini.bak"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"other.ini.Ab12Cd"_s)));
}

} // namespace
