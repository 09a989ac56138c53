/*
 * Carries out a firmware update over a TRegisterSession: it reads the version, writes the image
 * file with a raised read timeout, restarts the register, waits for it to answer again and reads
 * the version once more. The two versions are then compared to give the verdict. The Stage
 * callback marks Writing, Restarting and Ended for a front end; a report left at Failed means the
 * session holds the failure. WaitForRegister is the retry loop, with its blocking handed to a
 * TRegisterWait, so the same loop serves the window and the command line.
 */
#include "service/FirmwareUpdate.h"

#include "protocol/ConnectionParams.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "service/ServiceOutcome.h"
#include "session/RegisterSession.h"

#include <QBuffer>
#include <QElapsedTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Short probe timeouts keep each unanswered try brief so the loop can try often within its limit.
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
    // Example: limit 30000 ms, each refused try taking 100 ms plus a 500 ms pause gives about 50
    // tries before giving up.
    for (;;) {
        QElapsedTimer attempt;
        attempt.start();
        if (wait.Run([&] {
                return client.Connect({.IPAddress = params.IPAddress,
                                       .TcpPort = params.TcpPort,
                                       .ConnectTimeout = ProbeConnectTimeoutMs,
                                       .ReadTimeout = ProbeReadTimeoutMs,
                                       .ReadTimeoutConstant = params.ReadTimeoutConstant});
            }))
            return true;
        // The limit is checked after a try and before the pause, so no pause is spent once time is
        // up.
        waited += attempt.elapsed();
        if (waited >= limitMs)
            return false;
        wait.Pause(RetryPauseMs);
        // The pause counts at its nominal length, whatever time it actually took.
        waited += RetryPauseMs;
    }
}

bool TFirmwareUpdate::ReadVersion(TQZFRZorv740Protocol &client, TVersion &version)
{
    // Reset first, so a failed read leaves every field empty.
    version = {};
    if (!client.GetCommonInfo(TSessionEnd::Keep))
        return false;
    const TCommonInfo &info = client.CommonInfo();
    // The number and version are copied only when the answer held them; missing ones stay empty,
    // which Verdict treats as unknown. The date is always copied.
    if (client.AnswerHolds(u"kktNum"))
        version.KktNum = info.KktNum;
    if (client.AnswerHolds(u"programVer"))
        version.ProgramVer = info.ProgramVer;
    version.ProgramDate = info.ProgramDate;
    return true;
}

QString TFirmwareUpdate::VersionText(const TVersion &version)
{
    // A zero date gives the version alone, without " от ".
    if (version.ProgramDate.IsZero())
        return version.ProgramVer;
    return version.ProgramVer + u" от "_s + version.ProgramDate.ToQDateTime().toString(u"dd.MM.yyyy"_s);
}

// The order matters: the serial numbers are checked before the versions, so an answer from another
// register is never judged by its version. Example: the same number with "4.3.126" before and
// after gives okNotDone; a different version gives okDone with an empty line.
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

TFirmwareUpdate::TReport TFirmwareUpdate::Run(TRegisterSession &session, const TRun &run)
{
    TReport report;
    TVersion before;
    // A failed first read returns the report still at Failed.
    if (!session.Run([&](TQZFRZorv740Protocol &client) { return ReadVersion(client, before); }))
        return report;
    const TConnectionParams &params = session.Params();
    run.Stage(TStage::Writing);
    QBuffer image;
    image.setData(run.Image);
    image.open(QIODevice::ReadOnly);
    // The raised read timeout applies to the write only and is set back to the connection's value
    // whether or not the write succeeded.
    const bool written = session.Try([&](TQZFRZorv740Protocol &client) {
        client.SetReadTimeoutConstant(ReadTimeoutConstantMs);
        const bool done = client.WriteFile(run.Target, &image);
        client.SetReadTimeoutConstant(params.ReadTimeoutConstant);
        return done;
    });
    if (!written) {
        run.Stage(TStage::Ended);
        // Stage Ended is reported before the session is given the probe, built from the serial
        // number, target and image, to judge the failed write.
        session.FailLastCommand(TServiceOutcome::FirmwareProbe(before.KktNum, run.Target, run.Image));
        return report;
    }
    // The register restarts into the new image; whether it took it shows in
    // the version it reports afterwards.
    session.Try([](TQZFRZorv740Protocol &client) { return client.ResetKkt(ResetMode, TSessionEnd::Keep); });
    session.Close();
    run.Stage(TStage::Restarting);
    run.Pause(PauseAfterRestartMs);
    // Each probe runs inside session.Try; the client argument goes unused because WaitForRegister
    // connects session.Client() itself.
    const TRegisterWait wait{.Run =
                                 [&](const std::function<bool()> &attempt) {
                                     return session.Try([&](TQZFRZorv740Protocol &) { return attempt(); });
                                 },
                             .Pause = run.Pause};
    const bool back = WaitForRegister(session.Client(), params, ComebackLimitMs, wait);
    // Ended is reported whether or not the register came back.
    run.Stage(TStage::Ended);
    if (!back) {
        report.Result = TResult::NoAnswer;
        return report;
    }
    if (!session.Run([&](TQZFRZorv740Protocol &client) { return client.OpenSession(params); })
        || !session.Run([&](TQZFRZorv740Protocol &client) { return ReadVersion(client, report.After); }))
        return report;
    session.Close();
    const TOutcome verdict = Verdict(before, report.After);
    // okUnknown and okNotDone both give NotUpdated; Line tells them apart.
    report.Result = verdict.Kind == okDone ? TResult::Updated : TResult::NotUpdated;
    report.Line = verdict.Line;
    return report;
}
