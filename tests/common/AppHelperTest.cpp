/*
 * Checks TAppHelper's derived MAC addresses, its fixed reference lists of codes and captions, the
 * product version string, and a probe for write access to a directory. Every reference-list filler
 * takes two parallel lists, keys and captions, and the tests check them position by position. The
 * access tests use real temporary directories: one holds a file the probe must leave alone, and
 * one is made read-only. Permissions are restored before the result is judged.
 */
#include "common/AppHelper.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using A = TAppHelper;

// Only the low 24 bits of the factory number land in the last three octets after a fixed prefix.
// 12345678 is 0xBC614E and shows as BC:61:4E, while 16777221 is 2^24+5 and shows as 00:00:05.
// Negatives wrap through two's complement, so -1 gives FF:FF:FF and -2^24 gives 00:00:00.
TEST(AppHelper, CalcMacTakesTheLow24Bits)
{
    struct TCase
    {
        qint64 FactoryNum;
        const char *Mac;
    };
    const std::vector<TCase> cases = {
        {12345678, "70:B3:D5:BC:61:4E"},
        {1, "70:B3:D5:00:00:01"},
        {0, "70:B3:D5:00:00:00"},
        {16777221, "70:B3:D5:00:00:05"},
        {4294967295, "70:B3:D5:FF:FF:FF"},
        {-1, "70:B3:D5:FF:FF:FF"},
        {-16777216, "70:B3:D5:00:00:00"},
        {-2, "70:B3:D5:FF:FF:FE"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(A::CalcMac(c.FactoryNum), QString::fromLatin1(c.Mac)) << c.FactoryNum;
}

TEST(AppHelper, ReferenceListsAreParallelAndComplete)
{
    using TFill = std::function<void(QStringList &, QStringList &)>;
    struct TCase
    {
        const char *Name;
        TFill Fill;
        qsizetype Size;
        const char *FirstKey;
        const char *FirstText;
        const char *LastKey;
        const char *LastText;
    };
    const std::vector<TCase> cases = {
        {"countries", A::FillContryCodeList, 252, "", "Не указано", "392", "(392) Япония"},
        {"buyer documents", A::FillBuyerDocTypeList, 15, "", "Не указан", "40",
         "(40) Документ, удостоверяющий личность лица, не имеющего действительного документа, удостоверяющего личность"},
        {"federal bodies", A::FillFOIVList, 72, "001", "001 Министерство внутренних дел Российской Федерации", "072",
         "072 Федеральное агентство по делам национальностей"},
        {"measure units", A::FillMeasureUnitList, 24, "0", "(0) Штуки или единицы", "255",
         "(255) Иная единица измерения"},
        {"settlement subjects", A::FillProductTypeCodeList, 31, "1", "(1) Товар", "33",
         "(33) Товар, подлежащий маркировке (с КМ)"},
        {"agent kinds", A::FillAgentCodeList, 7, "0", "(0) Банковский платежный агент", "6",
         "(6) Агент, не являющийся одним из перечисленных"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // The lists start with stale entries of unequal length, one and two. A filler that
        // appended, or cleared only one list, would miss the expected sizes.
        QStringList keys = {"stale"};
        QStringList texts = {"stale", "stale"};
        c.Fill(keys, texts);
        c.Fill(keys, texts); // a second fill replaces, never appends
        ASSERT_EQ(keys.size(), c.Size);
        ASSERT_EQ(texts.size(), c.Size);
        EXPECT_EQ(keys.front(), QString::fromUtf8(c.FirstKey));
        EXPECT_EQ(texts.front(), QString::fromUtf8(c.FirstText));
        EXPECT_EQ(keys.back(), QString::fromUtf8(c.LastKey));
        EXPECT_EQ(texts.back(), QString::fromUtf8(c.LastText));
        // Keys and captions must each be unique, checked by comparing the list size with the size
        // of its set.
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
        // Every row with a key shows that key at the start of its caption, either in parentheses,
        // as in "(1) Товар", or bare, as in "001 ...". Only rows with an empty key, such as the
        // first placeholder, are exempt.
        for (qsizetype i = 0; i < keys.size(); ++i) {
            if (keys[i].isEmpty())
                continue;
            EXPECT_TRUE(texts[i].startsWith('(' + keys[i] + ") ") || texts[i].startsWith(keys[i] + ' '))
                << texts[i].toStdString();
        }
    }
}

TEST(AppHelper, CountryRows)
{
    QStringList keys;
    QStringList texts;
    A::FillContryCodeList(keys, texts);
    ASSERT_EQ(keys.size(), texts.size());
    // Row 0 is the empty-key placeholder, so the first real country sits at index 1.
    EXPECT_EQ(keys[1], QStringLiteral("895"));
    EXPECT_EQ(texts[1], QString::fromUtf8("(895) Абхазия"));
    for (const char *row : {"(643) Россия", "(112) Беларусь", "(398) Казахстан", "(804) Украина",
                            "(896) Южная осетия", "(826) Соединенное Королевство",
                            "(092) Виргинские острова, Британские", "(850) Виргинские острова, США",
                            "(535) Бонэйр, Синт-эстатиус и Саба", "(807) Республика Македония",
                            "(239) Южная джорджия и южные сандвичевы острова"}) {
        const QString text = QString::fromUtf8(row);
        // A caption and the three-digit code taken from inside its parentheses must sit at the
        // same index in the two lists.
        EXPECT_EQ(texts.indexOf(text), keys.indexOf(text.mid(1, 3))) << row;
    }
    // Ordered by name, letter case ignored (Ё sorts as Е).
    const auto name = [&](qsizetype i) { return texts[i].mid(6).toLower().replace(QChar(0x451), QChar(0x435)); };
    for (qsizetype i = 2; i < texts.size(); ++i)
        EXPECT_LE(name(i - 1), name(i)) << texts[i - 1].toStdString() << " / " << texts[i].toStdString();
}

TEST(AppHelper, ProductVersionIsMajorDotMinor)
{
    // The build's version string is split on dots, so a version such as 3.2.1 is expected to read
    // back as 3.2.
    const QStringList parts = QStringLiteral(ZORV_PROJECT_VERSION).split('.');
    ASSERT_GE(parts.size(), 2);
    EXPECT_EQ(A::GetProductVersion(), parts[0] + '.' + parts[1]);
}

TEST(AppHelper, WriteAccessProbeLeavesNothingBehind)
{
    // A file named temp.txt with known content sits in the directory beforehand. Afterwards it
    // must be the only file and still hold that content.
    QTemporaryDir dir;
    QFile kept(dir.filePath("temp.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write("someone's notes");
    kept.close();

    EXPECT_TRUE(A::CheckAccessWriteToDir(dir.path()));
    // A trailing slash on the path is accepted too.
    EXPECT_TRUE(A::CheckAccessWriteToDir(dir.path() + '/'));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"temp.txt"}));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("someone's notes"));
    kept.close();

    // Empty paths, missing directories and ordinary files all report no write access.
    EXPECT_FALSE(A::CheckAccessWriteToDir(""));
    EXPECT_FALSE(A::CheckAccessWriteToDir(dir.filePath("missing")));
    EXPECT_FALSE(A::CheckAccessWriteToDir(kept.fileName())); // a file, not a directory
}

TEST(AppHelper, WriteAccessProbeOnReadOnlyDirectory)
{
    QTemporaryDir dir;
    // The owner keeps only read and execute, so creating a file should fail for an ordinary user.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QFile probe(dir.filePath("probe"));
    // A direct open shows whether the system enforces the mode at all. Where it does not, a write
    // would succeed there, so the test is skipped rather than failed.
    const bool enforced = !probe.open(QIODevice::WriteOnly);
    const bool result = A::CheckAccessWriteToDir(dir.path());
    // Write permission is restored before any skip or expectation so that QTemporaryDir can remove
    // the directory.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!enforced)
        GTEST_SKIP() << "the permissions are not enforced for this user";
    EXPECT_FALSE(result);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}
