#pragma once

#include "emulator/Refusals.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct TCommandContext;
struct TRegisterState;

// What the register checks before it writes a file, whoever asks for it:
// "WriteFile", and a document or report written into its "filename". The
// checks that refuse do so on the context and return false.
class TFileWriteRules
{
public:
    // A file in an existing folder (104), under a name that is neither empty
    // nor a folder's (3, naming the request member `key`).
    static bool InExistingFolder(TCommandContext &context, const QString &path, const QString &key);
    // Also under a name its folder takes (110).
    static bool WritableName(TCommandContext &context, const QString &path, const QString &key);
    // The contents fit their volume, a file replaced giving its own space
    // back first (109); "sys.cfg" carries its check value (107); a
    // configuration file stays a JSON object (108).
    static std::optional<TRefusal> ContentRefusal(const TRegisterState &state, const QString &path,
                                                  const QByteArray &data);
    // Checks the contents and writes them; the system file takes effect at
    // once.
    static bool Write(TCommandContext &context, const QString &path, const QByteArray &data);
};
