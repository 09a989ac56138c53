#include "protocol/TraceMask.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 4> SecretKeys = {"connectionPassword", "authHash", "password", "pasw"};
constexpr std::string_view SecretPlaceholder = "********";

bool IsSecretKey(const std::string &key)
{
    for (const std::string_view secret : SecretKeys) {
        if (key == secret)
            return true;
    }
    return false;
}

void MaskInPlace(TJsonValue &node)
{
    if (node.is_array()) {
        for (TJsonValue &element : node)
            MaskInPlace(element);
        return;
    }
    if (!node.is_object())
        return;
    for (auto &[key, member] : node.items()) {
        if (key == "Data") {
            const qsizetype length = TJson::AsText(member).size();
            member = QStringLiteral("<%1 символов>").arg(length).toStdString();
        } else if (member.is_string() && IsSecretKey(key)) {
            member = std::string(SecretPlaceholder);
        } else {
            MaskInPlace(member);
        }
    }
}

} // namespace

TJsonValue MaskSecrets(const TJsonValue &message)
{
    TJsonValue copy = message;
    MaskInPlace(copy);
    return copy;
}
