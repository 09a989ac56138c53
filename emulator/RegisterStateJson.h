#pragma once

#include "emulator/RegisterState.h"
#include "protocol/Json.h"

#include <optional>

// The state file form of TRegisterState. Reading starts from the default
// state, so a file that lacks keys (an older file, a hand-written one) still
// gives a complete register.
//
// The contents of the register's files go into the JSON as Base64, or, with a
// blob folder, each into a file of that folder (BlobName), so that a change
// of one file does not rewrite the others; writing those files is up to the
// caller (TRegisterStore).
class TRegisterStateJson
{
public:
    static TJsonValue ToJson(const TRegisterState &state, const QString &blobFolder = {});
    static std::optional<TRegisterState> FromJson(const TJsonValue &json, QString *error = nullptr,
                                                  const QString &blobFolder = {});
    // The name in the blob folder of the register file at `path` (any case).
    static QString BlobName(const QString &path);
};
