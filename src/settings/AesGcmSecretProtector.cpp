/*
 * Encrypts and decrypts stored passwords with AES-256-GCM through OpenSSL's EVP interface, using a
 * 32-byte key read from a per-user key file or created there on first use. Protect and Unprotect
 * both call LoadKey, which caches the key in FKey once the directory and the file have passed
 * CheckOwnerOnly. If loading fails, Protect falls back to CreateKey, which writes a random key
 * under a temporary name, links it into place and then loads it back. Key and encryption failures
 * set FErrorText. Unprotect's prefix, Base64 and authentication failures return nothing and leave
 * the text as it was.
 */
#include "settings/AesGcmSecretProtector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sizes in bytes. Protect's output is NonceSize + plaintext + TagSize, so a 5-byte secret gives 33
// bytes before Base64.
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The context is freed by EVP_CIPHER_CTX_free on every return path; a null result from
// EVP_CIPHER_CTX_new fails the ctx test at the head of both cipher chains.
TCipherContext NewContext()
{
    return TCipherContext(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
}

auto Bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

auto Bytes(QByteArray &data)
{
    return reinterpret_cast<unsigned char *>(data.data());
}

QString SystemError(const QString &what)
{
    // errno must still hold the failing call's value, so this is called straight after that call;
    // CreateKey restores errno itself before calling it.
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool WriteAll(int fd, const QByteArray &data)
{
    qsizetype done = 0;
    // Short writes continue from where they stopped and EINTR retries the write. Any other zero or
    // negative result gives false, with errno left for SystemError.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

const QString TAesGcmSecretProtector::Scheme = QStringLiteral("{AES256-GCM}");

TAesGcmSecretProtector::TAesGcmSecretProtector(QString keyFileName) : FKeyFileName(std::move(keyFileName)) {}

QString TAesGcmSecretProtector::DefaultKeyFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/zorv740svc/secret.key");
}

bool TAesGcmSecretProtector::LoadKey()
{
    // Once loaded, the key is cached, so later calls skip the file and permission checks.
    if (FKey.size() == KeySize)
        return true;
    if (!QFile::exists(FKeyFileName)) {
        FErrorText = QStringLiteral("Нет ключа защиты паролей: ") + FKeyFileName;
        return false;
    }
    if (!CheckKeyDirectory())
        return false;
    // Not through a symbolic link: the key must be this very file.
    const int fd = ::open(QFile::encodeName(FKeyFileName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        FErrorText = SystemError(QStringLiteral("Не удается прочитать ключ защиты паролей ") + FKeyFileName);
        return false;
    }
    const bool ok = CheckOwnerOnly(fd, FKeyFileName, false);
    // One byte more than a key is asked for so that an overlong file is noticed: 33 bytes read
    // fails the size test just as a short read does.
    QByteArray key(KeySize + 1, Qt::Uninitialized);
    // The read is skipped when the permission check failed; the descriptor is closed either way
    // before the result is judged.
    const ssize_t size = ok ? ::read(fd, key.data(), size_t(key.size())) : -1;
    ::close(fd);
    if (!ok)
        return false;
    if (size != KeySize) {
        FErrorText = QStringLiteral("Ключ защиты паролей поврежден: ") + FKeyFileName;
        return false;
    }
    key.truncate(KeySize);
    FKey = key;
    return true;
}

// A key that another user owns is never used: whoever owns it can read it.
// Our own key or folder that others may read or write is closed to them.
bool TAesGcmSecretProtector::CheckOwnerOnly(int fd, const QString &path, bool directory)
{
    // Used only by fchmod below, to reset a key or folder that others may access.
    const mode_t mode = directory ? 0700 : 0600;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        FErrorText = SystemError(QStringLiteral("Не удается проверить права на ") + path);
        return false;
    }
    // A directory must really be a directory and the key a regular file; anything else is refused
    // before ownership is looked at.
    if (directory ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) {
        FErrorText = QStringLiteral("Ключ защиты паролей не используется: %1 не обычный файл или папка").arg(path);
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        FErrorText = QStringLiteral("Ключ защиты паролей не используется: %1 принадлежит другому пользователю")
                         .arg(path);
        return false;
    }
    // Only the group and other bits are tested. When any is set, the whole mode is reset, so 0644
    // becomes 0600 and 0755 becomes 0700; 0600 and 0700 are left untouched.
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, mode) != 0) {
        FErrorText = SystemError(QStringLiteral("Ключ защиты паролей не используется: %1 доступен другим "
                                                "пользователям, права не удается исправить").arg(path));
        return false;
    }
    return true;
}

bool TAesGcmSecretProtector::CheckKeyDirectory()
{
    // Checked through a descriptor of its own so that fstat and fchmod act on the very directory
    // that was opened.
    const QString dir = QFileInfo(FKeyFileName).absolutePath();
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        FErrorText = SystemError(QStringLiteral("Не удается открыть папку ") + dir);
        return false;
    }
    const bool ok = CheckOwnerOnly(fd, dir, true);
    ::close(fd);
    return ok;
}

bool TAesGcmSecretProtector::CreateKey()
{
    const QFileInfo keyInfo(FKeyFileName);
    const QString dir = keyInfo.absolutePath();
    // mkpath makes only the levels above the key's directory, with default permissions; the last
    // level is made below with mkdir and 0700.
    if (!QDir().mkpath(QFileInfo(dir).absolutePath())) {
        FErrorText = QStringLiteral("Не удается создать папку ") + QFileInfo(dir).absolutePath();
        return false;
    }
    // Only the user may enter the key's directory.
    if (::mkdir(QFile::encodeName(dir).constData(), 0700) != 0 && errno != EEXIST) {
        FErrorText = SystemError(QStringLiteral("Не удается создать папку ") + dir);
        return false;
    }
    // A directory that already existed (EEXIST) still has to pass the owner and permission check.
    if (!CheckKeyDirectory())
        return false;

    QByteArray key(KeySize, Qt::Uninitialized);
    if (RAND_bytes(Bytes(key), KeySize) != 1) {
        FErrorText = QStringLiteral("Нет источника случайных чисел");
        return false;
    }
    // Written completely under a temporary name (mkstemp makes it 0600),
    // then linked to the final name: link fails when another program got
    // there first, and then its key is the one.
    QByteArray tempName = QFile::encodeName(dir + QStringLiteral("/.secret.key.XXXXXX"));
    // mkstemp replaces the XXXXXX in tempName in place, which is why the same buffer is then used
    // for link and unlink.
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        FErrorText = SystemError(QStringLiteral("Не удается создать ключ защиты паролей"));
        return false;
    }
    // fsync comes before link, so the key's bytes are on disk before the final name refers to
    // them.
    const bool written = WriteAll(fd, key) && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(tempName.constData(), QFile::encodeName(FKeyFileName).constData()) == 0;
    // Saved before unlink can overwrite errno.
    const int linkError = errno;
    ::unlink(tempName.constData());
    // EEXIST after a complete write means another program linked its key first. That is not an
    // error: the LoadKey below reads that key instead of the one generated here.
    if (!linked && !(written && linkError == EEXIST)) {
        errno = linkError;
        FErrorText = SystemError(QStringLiteral("Не удается создать ключ защиты паролей ") + FKeyFileName);
        return false;
    }
    // Loading back rather than keeping the generated bytes makes the file's key the one used and
    // runs the file checks on it.
    return LoadKey();
}

std::optional<QString> TAesGcmSecretProtector::Protect(const QString &secret, const QString &context)
{
    // Only Protect creates a key; Unprotect without a key file just fails.
    if (!LoadKey() && !CreateKey())
        return std::nullopt;
    const QByteArray plain = secret.toUtf8();
    const QByteArray aad = context.toUtf8();
    QByteArray out(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    // The nonce goes straight into the first 12 bytes of the output, where Unprotect reads it
    // back.
    if (RAND_bytes(Bytes(out), NonceSize) != 1) {
        FErrorText = QStringLiteral("Нет источника случайных чисел");
        return std::nullopt;
    }
    unsigned char *cipherText = Bytes(out) + NonceSize;
    TCipherContext ctx = NewContext();
    int length = 0;
    // The cipher is chosen first, then the nonce length, then key and nonce. The update with a
    // null output feeds the context as associated data, so Unprotect must be given the same
    // context. The tag is written right after the ciphertext.
    const bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1
        && EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(FKey), Bytes(out)) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &length, Bytes(aad), int(aad.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), cipherText, &length, Bytes(plain), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), cipherText + length, &length) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, cipherText + plain.size()) == 1;
    if (!ok) {
        FErrorText = QStringLiteral("Ошибка шифрования пароля");
        return std::nullopt;
    }
    // Base64 output is ASCII, so the Latin-1 conversion is exact.
    return Scheme + QString::fromLatin1(out.toBase64());
}

std::optional<QString> TAesGcmSecretProtector::Unprotect(const QString &stored, const QString &context)
{
    // A value without the scheme prefix is refused before the key file is touched.
    if (!stored.startsWith(Scheme) || !LoadKey())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(Scheme.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than nonce plus tag cannot be a protected value; exactly 28 bytes decrypts
    // to an empty secret.
    if (!decoded || decoded.decoded.size() < NonceSize + TagSize)
        return std::nullopt;
    QByteArray data = decoded.decoded;
    const qsizetype plainSize = data.size() - NonceSize - TagSize;
    const QByteArray aad = context.toUtf8();
    QByteArray plain(plainSize, Qt::Uninitialized);
    unsigned char *cipherText = Bytes(data) + NonceSize;
    TCipherContext ctx = NewContext();
    int length = 0;
    // The expected tag is set before DecryptFinal_ex, which fails when key, context, nonce,
    // ciphertext or tag do not match; the plaintext is then never returned.
    const bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1
        && EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, Bytes(FKey), Bytes(data)) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &length, Bytes(aad), int(aad.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), Bytes(plain), &length, cipherText, int(plainSize)) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, cipherText + plainSize) == 1
        && EVP_DecryptFinal_ex(ctx.get(), Bytes(plain) + length, &length) == 1;
    if (!ok)
        return std::nullopt;
    return QString::fromUtf8(plain);
}
