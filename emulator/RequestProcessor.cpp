/*
 * Turns one request body into one reply through a fixed order of checks: a JSON object, a command
 * name, OpenSession, an open session, the authentication hash, a drop before performing, a test
 * refusal, then the command through the dispatcher. TEmulatorFaults counts and keeps every
 * request, whatever its fate. The command runs on the store's state under its lock. "closeSession"
 * or a successful CloseSession ends the session after the answer is built.
 */
#include "emulator/RequestProcessor.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/EmulatorFaults.h"
#include "emulator/RegisterStore.h"

namespace {

const QString OpenSessionCommand = QStringLiteral("OpenSession");
const QString CloseSessionCommand = QStringLiteral("CloseSession");

TJsonValue Success()
{
    return {{"result", 0}};
}

TProcessedRequest Reply(const TJsonValue &answer)
{
    return {TJson::SerializeUtf8(answer, TJsonStyle::Compact)};
}

QString TextMember(const TJsonValue &request, QStringView key)
{
    const TJsonValue *value = TJson::Find(request, key);
    return value && value->is_string() ? TJson::AsText(*value) : QString();
}

} // namespace

TRequestProcessor::TRequestProcessor(TRegisterStore &store, TEmulatorFaults &faults, const TEmulatorSettings &settings,
                                     const TCommandDispatcher &dispatcher)
    : FStore(store)
    , FFaults(faults)
    , FSettings(settings)
    , FDispatcher(dispatcher)
{
}

TProcessedRequest TRequestProcessor::Process(const QByteArray &body, TEmulatorSession &session)
{
    std::optional<TJsonValue> parsed = TJson::Parse(body);
    // A body that is not JSON becomes a null value, which Answer refuses as a bad request.
    TJsonValue request = parsed ? std::move(*parsed) : TJsonValue();
    const QString command = request.is_object() ? TextMember(request, u"command") : QString();
    // Counted before any check, so malformed requests are counted under an empty command name.
    FFaults.CountRequest(command);
    TProcessedRequest processed = Answer(request, command, session);
    // Kept for the tests once answered: moved, as a file's contents may be
    // large.
    FFaults.KeepLastRequest(std::move(request));
    return processed;
}

TProcessedRequest TRequestProcessor::Answer(const TJsonValue &request, const QString &command,
                                            TEmulatorSession &session)
{
    if (!request.is_object())
        return Reply(TRefusals::BadRequest().Answer());
    if (command.isEmpty())
        return Reply(TRefusals::NoCommand().Answer());

    // OpenSession is the only command that needs no open session; its test refusal is checked here
    // because the fault checks further down are never reached for it.
    if (command == OpenSessionCommand) {
        if (const auto refusal = FFaults.RefusalFor(command))
            return Reply(refusal->Answer());
        return Reply(OpenSession(request, session));
    }

    if (!session.IsOpen())
        return Reply(TRefusals::SessionNotOpen().Answer());
    if (!session.Accepts(TextMember(request, u"authHash")))
        return Reply(TRefusals::AuthFailed().Answer());

    const std::optional<TConnectionDrop> drop = FFaults.TakeDrop(command);
    // Dropped before the command runs: no answer is sent and the state does not change.
    if (drop && drop->Moment == dmBeforePerforming)
        return {.Restart = drop->ThenAway, .Drop = true};

    TProcessedRequest processed;
    bool endsSession = false;
    if (const auto refusal = FFaults.RefusalFor(command)) {
        processed = Reply(refusal->Answer());
        // A test refusal of CloseSession with code 0 counts as success and still ends the session.
        endsSession = command == CloseSessionCommand && refusal->Code == 0;
    } else if (command == CloseSessionCommand) {
        processed = Reply(Success());
        endsSession = true;
    } else {
        processed = RunCommand(command, request);
    }

    const TJsonValue *closeSession = TJson::Find(request, u"closeSession");
    // The flag closes the session after any command that got this far, refused or not.
    if (endsSession || (closeSession && TJson::AsFlag(*closeSession)))
        session.Close();
    // A drop after performing keeps the built answer and any state change, but the connection
    // closes instead of sending; a restart asked for by either the command or the drop is kept.
    if (drop) {
        processed.Drop = true;
        processed.Restart = processed.Restart || drop->ThenAway;
    }
    return processed;
}

TJsonValue TRequestProcessor::OpenSession(const TJsonValue &request, TEmulatorSession &session)
{
    // A new "OpenSession" always starts over, even on a connection whose
    // session is open.
    session.Close();
    const QString login = TextMember(request, u"login");
    const QString connectionPassword = TextMember(request, u"connectionPassword");
    std::optional<TRefusal> refusal;
    QString password;
    QString protocolVer;
    FStore.Update([&](TRegisterState &state) {
        protocolVer = state.Identity.ProtocolVer;
        if (connectionPassword != state.ConnectionPassword)
            refusal = TRefusals::WrongConnectionPassword();
        else if (const TRegisterUser *user = state.FindUser(login))
            password = user->Password;
        else
            refusal = TRefusals::UnknownUser(login);
        // Returning false means that reading the users never writes the state file.
        return false;
    });
    if (refusal)
        return refusal->Answer();

    const QString key = TEmulatorSession::NewSessionKey();
    session.Open(login, password, key);
    TJsonValue answer = Success();
    answer["sessionKey"] = key.toStdString();
    answer["protocolVer"] = protocolVer.toStdString();
    return answer;
}

TProcessedRequest TRequestProcessor::RunCommand(const QString &command, const TJsonValue &request)
{
    const TCommandHandler *handler = FDispatcher.Find(command);
    if (!handler)
        return Reply(TRefusals::UnknownCommand(command).Answer());
    TProcessedRequest processed;
    FStore.Update([&](TRegisterState &state) {
        TCommandContext context(request, state, FSettings);
        try {
            (*handler)(context);
        } catch (const std::exception &) {
            // A value no handler expected (a number out of every range, a
            // member of the wrong kind deep inside): refused, not fatal.
            processed = Reply(TRefusals::BadRequest().Answer());
            // Returning false skips the save, and the refusal replaces any answer the handler had
            // begun.
            return false;
        }
        // A handler may hand over ready text in AnswerText; otherwise the Answer object is
        // serialized.
        processed.Body = context.AnswerText.empty() ? TJson::SerializeUtf8(context.Answer, TJsonStyle::Compact)
                                                    : std::move(context.AnswerText);
        processed.Restart = context.RestartRequested;
        return context.StateChanged;
    });
    return processed;
}
