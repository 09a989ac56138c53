#pragma once

#include "fleet/FleetStop.h"
#include "fleet/FleetTarget.h"
#include "session/RegisterSession.h"

#include <QString>

// The register session of one register in a run over many: every exchange
// on the calling thread (a worker of the fleet runner), each one open to
// the run's stop, the trace lines marked with the register's address.
class TFleetSession : private TSessionHost
{
public:
    using TCommand = TRegisterSession::TCommand;

    // stop, when given, can abandon every exchange of the session.
    TFleetSession(const TFleetTarget &target, const TConnectionParams &params, TFleetStop *stop = nullptr);

    bool Open() { return FSession.Open(); }
    bool Run(const TCommand &command, const TOutcomeProbe &probe = {}) { return FSession.Run(command, probe); }
    bool Refuse(const QString &text) { return FSession.Refuse(text); }
    void Close() { FSession.Close(); }

    // The shared operations run on this.
    TRegisterSession &Register() { return FSession; }
    TQZFRZorv740Protocol &Client() { return FSession.Client(); }
    const TFleetTarget &Target() const { return FTarget; }
    const TConnectionParams &Params() const { return FSession.Params(); }

    // "Нет связи с ККТ", "Ошибка связи с ККТ", or empty for a failed command.
    QString Headline() const;
    int ErrorCode() const { return FSession.ErrorCode(); }
    const QString &ErrorMessage() const { return FSession.ErrorMessage(); }
    // The line a lost answer's probe gave; empty otherwise.
    const QString &Outcome() const { return FSession.Outcome().Line; }

private:
    bool Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange) override;
    void Connected(bool) override { }
    void Failed(bool) override { }
    void Probed(bool) override { }

    TFleetTarget FTarget;
    TFleetStop *FStop;
    TRegisterSession FSession;
};
