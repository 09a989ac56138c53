#pragma once

#include "emulator/Refusals.h"
#include "emulator/RegisterState.h"
#include "protocol/Json.h"

#include <QHash>
#include <QString>

#include <functional>

// What a command handler works on: the request, the answer it builds (it
// starts as {"result": 0}) and the register state, locked for the handler.
struct TCommandContext
{
    TCommandContext(const TJsonValue &request, TRegisterState &state);

    const TJsonValue &Request;
    TRegisterState &State;
    TJsonValue Answer;
    bool StateChanged = false;

    void Refuse(const TRefusal &refusal);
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
