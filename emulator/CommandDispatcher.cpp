#include "emulator/CommandDispatcher.h"

#include "emulator/InfoCommandSet.h"

TCommandContext::TCommandContext(const TJsonValue &request, TRegisterState &state)
    : Request(request)
    , State(state)
    , Answer({{"result", 0}})
{
}

void TCommandContext::Refuse(const TRefusal &refusal)
{
    Answer = refusal.Answer();
}

TCommandDispatcher TCommandDispatcher::CreateDefault()
{
    TCommandDispatcher dispatcher;
    TInfoCommandSet::Register(dispatcher);
    return dispatcher;
}

void TCommandDispatcher::Register(const QString &command, TCommandHandler handler)
{
    FHandlers.insert(command, std::move(handler));
}

const TCommandHandler *TCommandDispatcher::Find(const QString &command) const
{
    const auto it = FHandlers.constFind(command);
    return it == FHandlers.constEnd() ? nullptr : &*it;
}
