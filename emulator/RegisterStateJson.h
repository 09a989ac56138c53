#pragma once

#include "emulator/RegisterState.h"
#include "protocol/Json.h"

#include <optional>

// The state file form of TRegisterState. Reading starts from the default
// state, so a file that lacks keys (an older file, a hand-written one) still
// gives a complete register.
class TRegisterStateJson
{
public:
    static TJsonValue ToJson(const TRegisterState &state);
    static std::optional<TRegisterState> FromJson(const TJsonValue &json, QString *error = nullptr);
};
