#pragma once

#include "fleet/FleetStop.h"
#include "fleet/FleetTarget.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ConnectionParams.h"
#include "shell/OutcomeProbe.h"

#include <QString>

#include <functional>

// The exchanges of one command with one register, as a page's operation
// has them: connect, open the session, run commands, close. The first
// failure is kept (ErrorCode/ErrorMessage as the client gave them, or -1
// and a refusal of the command's own); a command whose answer was lost is
// followed by its outcome probe, once, on a fresh connection, and the
// probe's line kept in Outcome. Nothing is ever sent twice.
class TFleetSession
{
public:
    using TCommand = std::function<bool(TQZFRZorv740Protocol &)>;

    // stop, when given, can abandon every exchange of the session.
    TFleetSession(const TFleetTarget &target, const TConnectionParams &params, TFleetStop *stop = nullptr);
    ~TFleetSession();
    TFleetSession(const TFleetSession &) = delete;
    TFleetSession &operator=(const TFleetSession &) = delete;

    // Connects and opens the session; the headline of a failure says which.
    bool Open();
    bool Run(const TCommand &command, const TOutcomeProbe &probe = {});
    // A failure the command words itself ("Смена уже открыта").
    bool Refuse(const QString &text);
    // Closes the session and the connection; a failure there is no failure
    // of the command.
    void Close();

    TQZFRZorv740Protocol &Client() { return FClient; }
    const TFleetTarget &Target() const { return FTarget; }
    const TConnectionParams &Params() const { return FParams; }

    // "Нет связи с ККТ", "Ошибка связи с ККТ", or empty for a failed command.
    const QString &Headline() const { return FHeadline; }
    int ErrorCode() const { return FErrorCode; }
    const QString &ErrorMessage() const { return FErrorMessage; }
    // The line a lost answer's probe gave; empty otherwise.
    const QString &Outcome() const { return FOutcome; }

private:
    bool Fail(const QString &headline);

    TFleetTarget FTarget;
    TConnectionParams FParams;
    TQZFRZorv740Protocol FClient;
    TFleetStop *FStop;
    TFleetStopGuard FStopGuard;
    QString FHeadline;
    int FErrorCode = 0;
    QString FErrorMessage;
    QString FOutcome;
};
