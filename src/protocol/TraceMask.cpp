#include "protocol/TraceMask.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// Member names are compared without regard to case: a peer or a file may
// spell them "PASW" or "ConnectionPassword", and escapes are already decoded
// by the parser.
constexpr std::array<std::string_view, 4> SecretKeys = {"connectionpassword", "authhash", "password", "pasw"};
constexpr std::string_view SecretPlaceholder = "********";

bool SameLatinText(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool IsSecretKey(std::string_view key)
{
    return std::any_of(SecretKeys.begin(), SecretKeys.end(),
                       [key](std::string_view secret) { return SameLatinText(key, secret); });
}

// Whatever the kind of a secret member's value (text, number, array,
// object), the whole value goes.
bool HideSecrets(std::string_view name, const TJsonValue &, TJsonValue &replacement)
{
    if (!IsSecretKey(name))
        return false;
    replacement = std::string(SecretPlaceholder);
    return true;
}

bool HideSecretsAndData(std::string_view name, const TJsonValue &value, TJsonValue &replacement)
{
    if (name != "Data")
        return HideSecrets(name, value, replacement);
    replacement = QStringLiteral("<%1 символов>").arg(TJson::TextLength(value)).toStdString();
    return true;
}

// Text that is not valid UTF-8 or holds control characters other than line
// breaks and tabs is a binary file.
bool IsBinary(const QByteArray &content)
{
    for (const char byte : content) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code < 0x20 && code != '\t' && code != '\r' && code != '\n') || code == 0x7F)
            return true;
    }
    return TJson::DecodeText(content).contains(QChar::ReplacementCharacter);
}

// A whole JSON document, not merely text that starts with one.
bool IsJsonDocument(const QByteArray &content)
{
    return TJsonValue::accept(content.constData(), content.constData() + content.size());
}

} // namespace

QString TraceText(const TJsonValue &message, TJsonStyle style)
{
    return QString::fromStdString(TJson::SerializeUtf8(message, style, HideSecretsAndData));
}

QString FileContentForTrace(const QByteArray &content)
{
    if (IsBinary(content))
        return QStringLiteral("<двоичные данные, %1 байт>").arg(content.size());
    if (std::optional<TJsonValue> document = IsJsonDocument(content) ? TJson::Parse(content) : std::nullopt)
        return QString::fromStdString(TJson::SerializeUtf8(*document, TJsonStyle::Compact, HideSecrets));
    // Text that is not JSON keeps its bytes; a quoted password name followed
    // by a colon loses the value after it, quoted or not.
    static const QRegularExpression secret(
        QStringLiteral(R"re(("(?:pasw|password|connectionPassword|authHash)"\s*:\s*)(?:"(?:[^"\\]|\\.)*"?|[^,}\]\s]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(content);
    text.replace(secret, QStringLiteral("\\1\"%1\"").arg(QLatin1String(SecretPlaceholder.data(), SecretPlaceholder.size())));
    return text;
}
