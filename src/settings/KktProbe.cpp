/*
 * Runs one register check on a given client: connect, open a session and read the common
 * information, then beep and close. The first failing step ends the check with the client's error
 * code and message. Every path leaves the client disconnected.
 */
#include "settings/KktProbe.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

TKktProbeResult TKktProbe::Run(TQZFRZorv740Protocol &client, const TKktAddress &address)
{
    TKktProbeResult result;
    // Copies the stage and the client's error, then disconnects, so each failure returns with the
    // client closed.
    const auto failed = [&](TKktProbeResult::TStage stage) {
        result.Stage = stage;
        result.ErrorCode = client.ErrorCode();
        result.ErrorMessage = client.ErrorMessage();
        client.Disconnect();
        return result;
    };
    // The read timeout serves as both the per-read and the constant part of the wait.
    if (!client.Connect({.IPAddress = address.IP,
                         .TcpPort = address.Port,
                         .ConnectTimeout = ConnectTimeoutMs,
                         .ReadTimeout = ReadTimeoutMs,
                         .ReadTimeoutConstant = ReadTimeoutMs}))
        return failed(TKktProbeResult::psNoConnection);
    // The common information is read with the session kept open so that Beep and CloseSession can
    // run in it. A failure of either command counts as psNoSession.
    if (!client.OpenSession(
            {.ConnectionPassword = address.ConnPass, .UserLogin = address.Login, .UserPass = address.Pass})
        || !client.GetCommonInfo(TSessionEnd::Keep))
        return failed(TKktProbeResult::psNoSession);

    result.Stage = TKktProbeResult::psIdentified;
    result.Model = client.CommonInfo().Model;
    result.KktNum = client.CommonInfo().KktNum;
    client.Beep(100, 50, 1, TSessionEnd::Keep); // a register that cannot beep is still found
    // The session is closed and the client disconnected whatever the beep did.
    client.CloseSession();
    client.Disconnect();
    return result;
}

QString TKktProbe::ResultText(const TKktProbeResult &result)
{
    // Built for every result but used only by the two failure stages.
    const QString error = u"\r\n\r\n("_s + QString::number(result.ErrorCode) + u") "_s + result.ErrorMessage;
    switch (result.Stage) {
    case TKktProbeResult::psNoConnection: return u"Нет связи с ККТ"_s + error;
    case TKktProbeResult::psNoSession: return u"Ошибка связи с ККТ"_s + error;
    case TKktProbeResult::psIdentified: break;
    }
    // Example: model "X" and number "123" give "Связь установлена", a blank line, then "ККТ "X"
    // №123".
    return u"Связь установлена\r\n\r\nККТ \""_s + result.Model + u"\" №"_s + result.KktNum;
}
