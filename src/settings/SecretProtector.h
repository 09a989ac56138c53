#pragma once

#include <QString>

#include <optional>

// Protects the passwords kept in the settings file. A protected text is
// "{SCHEME}" followed by Base64, so a reader can tell it from a password that
// an older file holds in clear. The context (the settings key) is bound to
// the value: a protected text copied under another key does not open.
class TSecretProtector
{
public:
    virtual ~TSecretProtector() = default;

    // The text to store; nothing when no protection is possible (ErrorText
    // says why).
    virtual std::optional<QString> Protect(const QString &secret, const QString &context) = 0;
    // The secret; nothing when the text was altered, belongs to another key,
    // another user or another scheme.
    virtual std::optional<QString> Unprotect(const QString &stored, const QString &context) = 0;
    virtual QString ErrorText() const = 0;

    // Whether a stored text is in protected form (of any scheme).
    static bool IsProtectedText(const QString &stored);
};
