/*
 * Wraps a register session so each of its exchanges can be abandoned by the run's stop, and names
 * the failed stage in an error headline.
 */
#include "fleet/FleetSession.h"

using namespace Qt::Literals::StringLiterals;

TFleetSession::TFleetSession(const TFleetTarget &target, const TConnectionParams &params, TFleetStop *stop)
    : FTarget(target)
    , FStop(stop)
    , FSession(params, this, target.Address())
{
}

bool TFleetSession::Exchange(TQZFRZorv740Protocol &client, const std::function<bool()> &exchange)
{
    // The client stays attached only while this exchange runs, so a stop requested meanwhile
    // aborts it.
    const TFleetStopGuard guard(FStop, client);
    return exchange();
}

QString TFleetSession::Headline() const
{
    switch (FSession.Stage()) {
    case TSessionStage::Connect:
        return u"Нет связи с ККТ"_s;
    case TSessionStage::Session:
        return u"Ошибка связи с ККТ"_s;
    default:
        return QString();
    }
}
