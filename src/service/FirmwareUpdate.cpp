#include "service/FirmwareUpdate.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ConnectionParams.h"

#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ProbeConnectTimeoutMs = 100;
constexpr int ProbeReadTimeoutMs = 5000;
// A refused connection fails at once; between tries the register gets time.
constexpr int RetryPauseMs = 500;

} // namespace

bool WaitForRegister(TQZFRZorv740Protocol &client, const TConnectionParams &params, int limitMs,
                     const TRegisterWait &wait)
{
    // Time spent in tries and pauses; pauses count as waited even when a
    // test's pause returns at once.
    qint64 waited = 0;
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        if (wait.Run([&] {
                return client.Connect(params.IPAddress, params.TcpPort, ProbeConnectTimeoutMs, ProbeReadTimeoutMs,
                                      params.ReadTimeoutConstant);
            }))
            return true;
        waited += attempt.elapsed();
        if (waited >= limitMs)
            return false;
        wait.Pause(RetryPauseMs);
        waited += RetryPauseMs;
    }
}

bool TFirmwareUpdate::ReadVersion(TQZFRZorv740Protocol &client, TVersion &version)
{
    version = {};
    if (!client.GetCommonInfo(false))
        return false;
    const TCommonInfo &info = client.CommonInfo();
    if (client.AnswerHolds(u"kktNum"))
        version.KktNum = info.KktNum;
    if (client.AnswerHolds(u"programVer"))
        version.ProgramVer = info.ProgramVer;
    version.ProgramDate = info.ProgramDate;
    return true;
}

QString TFirmwareUpdate::VersionText(const TVersion &version)
{
    if (version.ProgramDate.IsZero())
        return version.ProgramVer;
    return version.ProgramVer + u" от "_s + version.ProgramDate.ToQDateTime().toString(u"dd.MM.yyyy"_s);
}

TOutcome TFirmwareUpdate::Verdict(const TVersion &before, const TVersion &after)
{
    const QString check = u". Проверьте версию ПО, прочитав общую информацию о ККТ."_s;
    if (before.KktNum.isEmpty() || after.KktNum.isEmpty())
        return {okUnknown, u"Результат обновления ПО неизвестен: ККТ не сообщила свой заводской номер"_s + check};
    if (after.KktNum != before.KktNum)
        return {okUnknown, u"Результат обновления ПО неизвестен: по адресу ККТ отвечает другая ККТ"_s + check};
    if (before.ProgramVer.isEmpty() || after.ProgramVer.isEmpty())
        return {okUnknown, u"Результат обновления ПО неизвестен: ККТ не сообщила версию ПО"_s + check};
    if (after.ProgramVer == before.ProgramVer)
        return {okNotDone, u"ПО ККТ не обновлено: ККТ по-прежнему работает с прежней версией ПО "_s
                               + VersionText(after)};
    return {okDone, {}};
}
