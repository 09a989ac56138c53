/*
 * Learns how a command whose answer was lost ended: Probe reconnects, opens a session, runs Read
 * and then Judge, and closes the session. Every path that cannot learn the outcome gives okUnknown
 * with the line built from CheckFirst.
 */
#include "shell/OutcomeProbe.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ConnectionParams.h"

using namespace Qt::Literals::StringLiterals;

TOutcome TOutcomeProbe::Probe(TQZFRZorv740Protocol &client, const TConnectionParams &params, bool &reached) const
{
    reached = client.Connect(params.IPAddress, params.TcpPort, params.ConnectTimeout, params.ReadTimeout,
                             params.ReadTimeoutConstant);
    // A failed connection or session returns before CloseSession; reached tells the caller which
    // of the two failed.
    if (!reached || !client.OpenSession(params.UserLogin, params.UserPass, params.ConnectionPassword))
        return {okUnknown, UnknownLine()};
    TOutcome outcome = Read(client) ? Judge(client) : TOutcome{okUnknown, UnknownLine()};
    // A judge that returns okUnknown with no line gets the standard unknown line.
    if (outcome.Kind == okUnknown && outcome.Line.isEmpty())
        outcome.Line = UnknownLine();
    client.CloseSession();
    return outcome;
}

QString TOutcomeProbe::UnknownLine() const
{
    return TOutcomeTexts::Unknown(CheckFirst);
}

QString TOutcomeTexts::Unknown(const QString &checkFirst)
{
    return u"Результат операции неизвестен: ККТ не удалось опросить. Не повторяйте операцию, пока не проверите "_s
           + checkFirst + u"."_s;
}
