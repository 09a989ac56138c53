// Maintenance: restart, debug fiscal-drive reset, Wi-Fi module firmware,
// reachability of a server, and the key-exchange pass-through of the fiscal
// drive (TSPIOT).
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/RequestValues.h"

namespace {

// The reverse of ByteStringToJson: the answer's text goes back to one byte per character.
QByteArray ReadByteString(const TJsonValue &answer, QStringView key)
{
    return JsonToByteString(TJson::ReadText(answer, key));
}

} // namespace

bool TQZFRZorv740Protocol::ResetKkt(int mode, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("ResetKkt", sessionEnd);
    // Zero or a negative mode sends no "mode" key at all.
    if (mode > 0)
        request["mode"] = mode;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::ResetDebugFN(TSessionEnd sessionEnd)
{
    // Sends only the command name and the session-end choice.
    return Execute(NewRequest("ResetDbgFn", sessionEnd));
}

bool TQZFRZorv740Protocol::WiFiProg(const QString &path)
{
    TJsonValue request = NewRequest("WiFiProg");
    request["path"] = path.toStdString();
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::CheckConnectURL(const QString &url, int port, TSessionEnd sessionEnd)
{
    // The URL and port go as given; the port is not range-checked here.
    TJsonValue request = NewRequest("CheckConnect", sessionEnd);
    request["url"] = url.toStdString();
    request["port"] = port;
    return Execute(std::move(request));
}

bool TQZFRZorv740Protocol::TSPIOTSetChallenge(QByteArray &challengeValue, TSessionEnd sessionEnd)
{
    // challengeValue is both the value sent as "rsp_get_chlg_val" and, when the answer handler
    // runs, where the answer's "req_chk_chlg_val" is stored.
    TJsonValue request = NewRequest("TSPIOTSetChallenge", sessionEnd);
    request["rsp_get_chlg_val"] = ByteStringToJson(challengeValue);
    return Execute(std::move(request), [&challengeValue](const TJsonValue &answer) {
        challengeValue = ReadByteString(answer, u"req_chk_chlg_val");
    });
}

bool TQZFRZorv740Protocol::TSPIOTCheckChallenge(const QByteArray &challengeValue, QByteArray &fnSid,
                                                TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("TSPIOTCheckChallenge", sessionEnd);
    request["rsp_chk_chlg_val"] = ByteStringToJson(challengeValue);
    // fnSid is written only inside the answer handler, from the "x_fn_sid" key.
    return Execute(std::move(request), [&fnSid](const TJsonValue &answer) {
        fnSid = ReadByteString(answer, u"x_fn_sid");
    });
}

bool TQZFRZorv740Protocol::TSPIOTSetDKMsg(const QByteArray &dkMsg1, const QByteArray &hash, QByteArray &dkCtrl,
                                          TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("TSPIOTSetDKMsg", sessionEnd);
    request["dk_msg1"] = ByteStringToJson(dkMsg1);
    request["hash"] = ByteStringToJson(hash);
    // The "dk_ctrl" read back here uses the same key that TSPIOTGetDKMsg sends as its input.
    return Execute(std::move(request), [&dkCtrl](const TJsonValue &answer) {
        dkCtrl = ReadByteString(answer, u"dk_ctrl");
    });
}

bool TQZFRZorv740Protocol::TSPIOTGetDKMsg(const QByteArray &dkCtrl, QByteArray &dkMsg1, QByteArray &randAr,
                                          QByteArray &hash, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("TSPIOTGetDKMsg", sessionEnd);
    request["dk_ctrl"] = ByteStringToJson(dkCtrl);
    // All three outputs are set together in one handler call, from keys of the same answer.
    return Execute(std::move(request), [&](const TJsonValue &answer) {
        dkMsg1 = ReadByteString(answer, u"dk_msg1");
        randAr = ReadByteString(answer, u"rand_ar");
        hash = ReadByteString(answer, u"hash");
    });
}
