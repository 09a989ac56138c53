/*
 * Gives command handlers their working context and maps command names to handlers. TCommandContext
 * holds the request, the locked state, the settings, and an answer document that starts as
 * {"result": 0}. Its readers look up dotted request keys. The Required helpers refuse on a missing
 * or wrongly typed member and return nothing, so a handler only has to stop when the optional is
 * empty. TCommandDispatcher keeps the handlers in a hash that CreateDefault fills family by
 * family.
 */
#include "emulator/CommandDispatcher.h"

#include "emulator/FileCommandSet.h"
#include "emulator/InfoCommandSet.h"
#include "emulator/MarkingCommandSet.h"
#include "emulator/ReceiptCommandSet.h"
#include "emulator/RegistrationCommandSet.h"
#include "emulator/ServiceCommandSet.h"
#include "emulator/ShiftCommandSet.h"
#include "protocol/BulkMemory.h"

#include <algorithm>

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
    // Clearing the text stops an answer the handler already wrote from replacing the refusal.
    AnswerText.clear();
}

qint64 TCommandContext::Int(QStringView key, qint64 absent) const
{
    try {
        return TJson::ReadInt64(Request, key, absent);
    } catch (const EConvertError &) {
        // A member that ReadInt64 cannot convert is treated like a missing one.
        return absent;
    }
}

namespace {

bool IsInteger(const TJsonValue &value)
{
    // Unsigned numbers count too, since the parser may store a non-negative number as unsigned.
    return value.is_number_integer() || value.is_number_unsigned();
}


// A string, or file contents the parser decoded from one.
bool IsTextOrContents(const TJsonValue &value)
{
    return value.is_string() || value.is_binary();
}

// A member the command needs: refused (and null) when missing or not of
// the kind asked for.
const TJsonValue *RequiredMember(TCommandContext &context, QStringView key, bool (*ofKind)(const TJsonValue &))
{
    const TJsonValue *value = context.Find(key);
    if (!value) {
        context.Refuse(TRefusals::MissingParameter(key.toString()));
        return nullptr;
    }
    if (!ofKind(*value)) {
        context.Refuse(TRefusals::BadParameter(key.toString()));
        return nullptr;
    }
    return value;
}

} // namespace

std::optional<qint64> TCommandContext::RequiredInt(QStringView key)
{
    const TJsonValue *value = RequiredMember(*this, key, IsInteger);
    if (!value)
        return std::nullopt;
    return value->get<qint64>();
}

std::optional<QByteArray> TCommandContext::RequiredBase64(QStringView key, const TRefusal &malformed)
{
    const TJsonValue *value = RequiredMember(*this, key, IsTextOrContents);
    if (!value)
        return std::nullopt;
    // Long contents were decoded while the request was parsed.
    if (value->is_binary()) {
        const TJsonValue::binary_t &bytes = value->get_binary();
        QByteArray copy(qsizetype(bytes.size()), Qt::Uninitialized);
        // Huge pages are advised before the copy touches the pages, so the advice can apply to
        // them.
        AdviseHugePages(copy.data(), bytes.size());
        std::copy(bytes.begin(), bytes.end(), copy.data());
        return copy;
    }
    // Decoded straight from the request: a large file is not copied through
    // text on its way.
    const std::string &text = value->get_ref<const std::string &>();
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(QByteArray::fromRawData(text.data(), qsizetype(text.size())),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        Refuse(malformed);
        return std::nullopt;
    }
    return std::move(decoded.decoded);
}

TCommandDispatcher TCommandDispatcher::CreateDefault()
{
    TCommandDispatcher dispatcher;
    // QHash::insert replaces an earlier handler of the same name, so a family registered later
    // wins any name it shares with an earlier one.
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
    // The pointer stays valid only until the hash is changed by a later Register.
    return it == FHandlers.constEnd() ? nullptr : &*it;
}
