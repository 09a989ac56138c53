#pragma once

#include "settings/SecretProtector.h"

#include <QByteArray>

// AES-256-GCM with a random 32-byte key of the user, kept in a file only the
// user may read (directory 0700, file 0600). The key file is made on the
// first Protect, atomically: a complete key appears under its name or none
// does, and of two programs racing to make it both end up with the same key.
// A key file or directory of another user is refused, our own that others
// may read or write is closed to them (0600, 0700) before the key is used.
// Each value gets a fresh 12-byte nonce; the context is the associated data.
// Stored form: "{AES256-GCM}" + Base64(nonce + ciphertext + 16-byte tag).
class TAesGcmSecretProtector final : public TSecretProtector
{
public:
    static const QString Scheme;

    explicit TAesGcmSecretProtector(QString keyFileName);

    // In the user's configuration directory: .../zorv740svc/secret.key
    static QString DefaultKeyFileName();

    std::optional<QString> Protect(const QString &secret, const QString &context) override;
    std::optional<QString> Unprotect(const QString &stored, const QString &context) override;
    QString ErrorText() const override { return FErrorText; }

private:
    bool LoadKey();
    bool CreateKey();
    bool CheckKeyDirectory();
    bool CheckOwnerOnly(int fd, const QString &path, bool directory);

    QString FKeyFileName;
    QByteArray FKey;
    QString FErrorText;
};
