#include "fleet/FleetSession.h"

using namespace Qt::Literals::StringLiterals;

TFleetSession::TFleetSession(const TFleetTarget &target, const TConnectionParams &params, TFleetStop *stop)
    : FTarget(target), FParams(params), FStop(stop), FStopGuard(stop, FClient)
{
    FClient.SetLogParams(params.LogEnabled, params.LogDirectory);
    // Many registers share the day's trace file at once.
    FClient.SetTraceLabel(target.Address());
}

TFleetSession::~TFleetSession()
{
    FClient.Disconnect();
}

bool TFleetSession::Fail(const QString &headline)
{
    FHeadline = headline;
    FErrorCode = FClient.ErrorCode();
    FErrorMessage = FClient.ErrorMessage();
    return false;
}

bool TFleetSession::Open()
{
    if (!FClient.Connect(FParams.IPAddress, FParams.TcpPort, FParams.ConnectTimeout, FParams.ReadTimeout,
                         FParams.ReadTimeoutConstant))
        return Fail(u"Нет связи с ККТ"_s);
    if (!FClient.OpenSession(FParams.UserLogin, FParams.UserPass, FParams.ConnectionPassword))
        return Fail(u"Ошибка связи с ККТ"_s);
    return true;
}

bool TFleetSession::Run(const TCommand &command, const TOutcomeProbe &probe)
{
    if (command(FClient))
        return true;
    Fail(QString());
    if (FClient.AnswerLost() && probe.Judge) {
        FClient.Disconnect();
        TQZFRZorv740Protocol fresh;
        fresh.SetLogParams(FParams.LogEnabled, FParams.LogDirectory);
        fresh.SetTraceLabel(FTarget.Address());
        const TFleetStopGuard guard(FStop, fresh);
        bool reached = false;
        FOutcome = probe.Probe(fresh, FParams, reached).Line;
    }
    return false;
}

bool TFleetSession::Refuse(const QString &text)
{
    FHeadline.clear();
    FErrorCode = -1;
    FErrorMessage = text;
    return false;
}

void TFleetSession::Close()
{
    if (FClient.Connected())
        FClient.CloseSession();
    FClient.Disconnect();
}
