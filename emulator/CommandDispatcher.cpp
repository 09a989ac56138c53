#include "emulator/CommandDispatcher.h"

#include "emulator/FileCommandSet.h"
#include "emulator/InfoCommandSet.h"
#include "emulator/MarkingCommandSet.h"
#include "emulator/ReceiptCommandSet.h"
#include "emulator/RegistrationCommandSet.h"
#include "emulator/ServiceCommandSet.h"
#include "emulator/ShiftCommandSet.h"

TCommandContext::TCommandContext(const TJsonValue &request, TRegisterState &state, const TEmulatorSettings &settings)
    : Request(request)
    , State(state)
    , Settings(settings)
    , Answer({{"result", 0}})
{
}

void TCommandContext::Refuse(const TRefusal &refusal)
{
    Answer = refusal.Answer();
    AnswerText.clear();
}

qint64 TCommandContext::Int(QStringView key, qint64 absent) const
{
    try {
        return TJson::ReadInt64(Request, key, absent);
    } catch (const EConvertError &) {
        return absent;
    }
}

std::optional<qint64> TCommandContext::RequiredInt(QStringView key)
{
    const TJsonValue *value = Find(key);
    if (!value) {
        Refuse(TRefusals::MissingParameter(key.toString()));
        return std::nullopt;
    }
    if (!value->is_number_integer() && !value->is_number_unsigned()) {
        Refuse(TRefusals::BadParameter(key.toString()));
        return std::nullopt;
    }
    return value->get<qint64>();
}

TCommandDispatcher TCommandDispatcher::CreateDefault()
{
    TCommandDispatcher dispatcher;
    TInfoCommandSet::Register(dispatcher);
    TRegistrationCommandSet::Register(dispatcher);
    TShiftCommandSet::Register(dispatcher);
    TReceiptCommandSet::Register(dispatcher);
    TMarkingCommandSet::Register(dispatcher);
    TFileCommandSet::Register(dispatcher);
    TServiceCommandSet::Register(dispatcher);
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
