#pragma once

#include "emulator/Refusals.h"
#include "emulator/RegisterState.h"
#include "protocol/Json.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class TEmulatorSettings;

// What a command handler works on: the request, the answer it builds (it
// starts as {"result": 0}), the register state, locked for the handler, and
// the behaviour switches. An answer polled all the time is written as text
// instead (TAnswerWriter) and then replaces the document.
struct TCommandContext
{
    TCommandContext(const TJsonValue &request, TRegisterState &state, const TEmulatorSettings &settings);

    const TJsonValue &Request;
    TRegisterState &State;
    const TEmulatorSettings &Settings;
    TJsonValue Answer;
    // The whole answer as compact JSON text, when the handler wrote it so.
    std::string AnswerText;
    bool StateChanged = false;
    // The register restarts once the answer is out.
    bool RestartRequested = false;

    void Refuse(const TRefusal &refusal);

    // Request members by dotted key, converted as the protocol converts.
    const TJsonValue *Find(QStringView key) const { return TJson::Find(Request, key); }
    QString Text(QStringView key) const { return TJson::ReadText(Request, key); }
    qint64 Int(QStringView key, qint64 absent = 0) const;
    bool Flag(QStringView key, bool absent = false) const { return TJson::ReadFlag(Request, key, absent); }
    // A number the command needs: refused (and nothing) when missing or not
    // a number.
    std::optional<qint64> RequiredInt(QStringView key);
    // Base64 text the command needs, decoded: refused (and nothing) when
    // missing, not a text, or with `malformed` when it is not Base64.
    std::optional<QByteArray> RequiredBase64(QStringView key, const TRefusal &malformed);
};

using TCommandHandler = std::function<void(TCommandContext &)>;

// Maps command names to their handlers. Each command family registers itself
// from its own file.
class TCommandDispatcher
{
public:
    // All command families the register knows.
    static TCommandDispatcher CreateDefault();

    void Register(const QString &command, TCommandHandler handler);
    const TCommandHandler *Find(const QString &command) const;

private:
    QHash<QString, TCommandHandler> FHandlers;
};
