/*
 * Tests TAesGcmSecretProtector, which turns a secret into text tagged {AES256-GCM} and followed by
 * Base64, bound to a context string that here is the settings key name. Its key file is created on
 * the first Protect. Protect returns an optional text and Unprotect an optional secret; both are
 * empty on failure, and ErrorText then holds the reason. Each test gets a fresh temporary folder
 * from the fixture.
 */
#include "settings/AesGcmSecretProtector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace {

unsigned Mode(const QString &path)
{
    struct stat info {};
    // Keeps only the permission bits. It returns 0 when stat fails, so a missing path never
    // matches an expected mode. stat follows links.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class SecretProtectorTest : public ::testing::Test
{
protected:
    // Two folders deep, so Protect must create the missing folders itself.
    QString KeyFile() const { return Dir.filePath(QStringLiteral("conf/zorv740svc/secret.key")); }

    QTemporaryDir Dir;
};

TEST_F(SecretProtectorTest, RoundTripWithAFreshNoncePerValue)
{
    TAesGcmSecretProtector protector(KeyFile());
    // An empty secret and one with spaces, Cyrillic and ini punctuation must all round-trip.
    for (const QString &secret : {QStringLiteral("30"), QString(), QStringLiteral("Пароль с пробелом и ; = [ ]")}) {
        const auto stored = protector.Protect(secret, QStringLiteral("KKT[1].Pass"));
        ASSERT_TRUE(stored) << protector.ErrorText().toStdString();
        EXPECT_TRUE(stored->startsWith(QStringLiteral("{AES256-GCM}")));
        // Every string contains the empty one, and a single character may turn up in Base64 by
        // chance, so only longer secrets are checked for appearing in clear.
        EXPECT_FALSE(secret.size() > 1 && stored->contains(secret));
        EXPECT_EQ(protector.Unprotect(*stored, QStringLiteral("KKT[1].Pass")), secret);
        // A second protector (the next program start) reads the same key.
        EXPECT_EQ(TAesGcmSecretProtector(KeyFile()).Unprotect(*stored, QStringLiteral("KKT[1].Pass")), secret);
    }
    // Two calls with the same input must give different texts.
    EXPECT_NE(protector.Protect(QStringLiteral("30"), QStringLiteral("k")),
              protector.Protect(QStringLiteral("30"), QStringLiteral("k")));
}

TEST_F(SecretProtectorTest, KeyFileIsOwnerOnly)
{
    TAesGcmSecretProtector protector(KeyFile());
    ASSERT_TRUE(protector.Protect(QStringLiteral("x"), QStringLiteral("k")));
    const QFileInfo key(KeyFile());
    // 32 bytes is the size of an AES-256 key.
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(Mode(KeyFile()), 0600);
    EXPECT_EQ(Mode(key.absolutePath()), 0700);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(key.absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("secret.key")});
}

TEST_F(SecretProtectorTest, AlteredOrForeignTextsDoNotOpen)
{
    TAesGcmSecretProtector protector(KeyFile());
    const QString stored = *protector.Protect(QStringLiteral("Talvoni"), QStringLiteral("KKT[1].ConnPass"));
    const QString payload = stored.mid(QStringLiteral("{AES256-GCM}").size());

    QByteArray flipped = QByteArray::fromBase64(payload.toLatin1());
    // Flips the lowest bit of the middle byte of the decoded payload.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);

    QTemporaryDir otherUser;
    // A separate folder means a separately made key.
    TAesGcmSecretProtector otherKey(otherUser.filePath(QStringLiteral("secret.key")));
    const QString fromOtherUser = *otherKey.Protect(QStringLiteral("Talvoni"), QStringLiteral("KKT[1].ConnPass"));

    const struct
    {
        const char *Case;
        QString Stored;
        QString Context;
    } cases[] = {
        {"another key name", stored, QStringLiteral("KKT[2].ConnPass")},
        {"a flipped bit", QStringLiteral("{AES256-GCM}") + QString::fromLatin1(flipped.toBase64()), QStringLiteral("KKT[1].ConnPass")},
        {"cut short", stored.left(stored.size() - 8), QStringLiteral("KKT[1].ConnPass")},
        {"not Base64", QStringLiteral("{AES256-GCM}!!!!"), QStringLiteral("KKT[1].ConnPass")},
        {"too short for nonce and tag", QStringLiteral("{AES256-GCM}AAAA"), QStringLiteral("KKT[1].ConnPass")},
        {"another user's key", fromOtherUser, QStringLiteral("KKT[1].ConnPass")},
        {"another scheme", QStringLiteral("{DPAPI}") + payload, QStringLiteral("KKT[1].ConnPass")},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(protector.Unprotect(c.Stored, c.Context)) << c.Case;
}

TEST_F(SecretProtectorTest, ReadingNeverCreatesAKey)
{
    TAesGcmSecretProtector protector(KeyFile());
    // Even a text with the right prefix and a Base64 payload fails, and looking for the key must
    // not make one.
    EXPECT_FALSE(protector.Unprotect(QStringLiteral("{AES256-GCM}AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"),
                                     QStringLiteral("k")));
    EXPECT_FALSE(QFile::exists(KeyFile()));
}

TEST_F(SecretProtectorTest, DamagedKeyIsReportedAndLeftAlone)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(KeyFile()).absolutePath()));
    QFile key(KeyFile());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("short");
    key.close();

    TAesGcmSecretProtector protector(KeyFile());
    EXPECT_FALSE(protector.Protect(QStringLiteral("x"), QStringLiteral("k")));
    EXPECT_FALSE(protector.ErrorText().isEmpty());
    // Still 5 bytes: the damaged key is not replaced by a new one, which would leave earlier
    // stored texts unopenable.
    EXPECT_EQ(QFileInfo(KeyFile()).size(), 5);
}

TEST_F(SecretProtectorTest, ProgramsRacingToMakeTheKeyAgreeOnIt)
{
    // Each round uses a new folder, so both protectors race to create a missing key. If one
    // overwrote the other's key, one of the two texts would no longer open.
    for (int round = 0; round < 20; ++round) {
        const QString keyFile = Dir.filePath(QStringLiteral("race%1/secret.key").arg(round));
        TAesGcmSecretProtector first(keyFile);
        TAesGcmSecretProtector second(keyFile);
        std::optional<QString> a, b;
        std::thread t1([&] { a = first.Protect(QStringLiteral("a"), QStringLiteral("k")); });
        std::thread t2([&] { b = second.Protect(QStringLiteral("b"), QStringLiteral("k")); });
        t1.join();
        t2.join();
        ASSERT_TRUE(a && b);
        EXPECT_EQ(second.Unprotect(*a, QStringLiteral("k")), QStringLiteral("a")) << round;
        EXPECT_EQ(first.Unprotect(*b, QStringLiteral("k")), QStringLiteral("b")) << round;
    }
}

} // namespace

namespace {

// Our own key and folder that others may read or write are closed to them
// before the key is used.
TEST_F(SecretProtectorTest, OpenKeyAndFolderAreRepaired)
{
    ASSERT_TRUE(TAesGcmSecretProtector(KeyFile()).Protect(QStringLiteral("x"), QStringLiteral("k")));
    const QString folder = QFileInfo(KeyFile()).absolutePath();
    // Folder and key are opened to everyone after the key exists. A new protector must close them
    // again and still work.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(KeyFile()).constData(), 0666), 0);
    TAesGcmSecretProtector protector(KeyFile());
    EXPECT_TRUE(protector.Protect(QStringLiteral("x"), QStringLiteral("k"))) << protector.ErrorText().toStdString();
    EXPECT_EQ(Mode(KeyFile()), 0600);
    EXPECT_EQ(Mode(folder), 0700);
}

TEST_F(SecretProtectorTest, ForeignOrLinkedKeyIsRefused)
{
    ASSERT_TRUE(TAesGcmSecretProtector(KeyFile()).Protect(QStringLiteral("x"), QStringLiteral("k")));
    // A key reached through a symbolic link may be anybody's.
    const QString linked = Dir.filePath(QStringLiteral("conf/zorv740svc/linked.key"));
    // The link points at the real key, so only the link itself can cause the refusal.
    ASSERT_TRUE(QFile::link(KeyFile(), linked));
    TAesGcmSecretProtector throughLink(linked);
    EXPECT_FALSE(throughLink.Protect(QStringLiteral("x"), QStringLiteral("k")));
    EXPECT_FALSE(throughLink.ErrorText().isEmpty());

    // Giving files to another user needs root, so the ownership cases are skipped otherwise.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the key to another user needs root";
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(::chown(QFile::encodeName(KeyFile()).constData(), Nobody, Nobody), 0);
    TAesGcmSecretProtector foreignKey(KeyFile());
    EXPECT_FALSE(foreignKey.Protect(QStringLiteral("x"), QStringLiteral("k")));
    EXPECT_TRUE(foreignKey.ErrorText().contains(QStringLiteral("другому пользователю")))
        << foreignKey.ErrorText().toStdString();

    // The key goes back to root, so in the last case only the folder's owner is wrong.
    ASSERT_EQ(::chown(QFile::encodeName(KeyFile()).constData(), 0, 0), 0);
    const QString folder = QFileInfo(KeyFile()).absolutePath();
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), Nobody, Nobody), 0);
    TAesGcmSecretProtector foreignFolder(KeyFile());
    EXPECT_FALSE(foreignFolder.Protect(QStringLiteral("x"), QStringLiteral("k")));
    EXPECT_TRUE(foreignFolder.ErrorText().contains(folder)) << foreignFolder.ErrorText().toStdString();
}

} // namespace
