/*
 * Implements the register's service commands: restarts with an optional firmware install, a debug
 * reset of the fiscal drive, Wi-Fi module programming from uploaded files, a reachability check,
 * the key-exchange answers, and device actions that only record what a printer, drawer or buzzer
 * would do. Commands that change the state set StateChanged so that the store saves it. The two
 * reset commands also ask for a restart once the answer is out.
 */
#include "emulator/ServiceCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/EmulatorSettings.h"
#include "emulator/FiscalDocuments.h"
#include "emulator/FnArchive.h"
#include "emulator/RegisterFiles.h"

#include <QCryptographicHash>
#include <QUrl>

namespace {

const QString FirmwareImage = QStringLiteral("/ext/bin/740RU300.bin");
const QString WiFiImages[] = {QStringLiteral("8266WFB1.bin"), QStringLiteral("8266WFB2.bin")};
constexpr int FirmwareUpdateMode = 2;

// "4.3.126" -> "4.3.127".
QString NextVersion(const QString &version)
{
    QStringList parts = version.split(QLatin1Char('.'));
    bool number = false;
    // The last part must be a whole number; "4.3.beta" becomes "4.3.beta.1" instead.
    const int last = parts.last().toInt(&number);
    if (!number)
        return version + QStringLiteral(".1");
    parts.last() = QString::number(last + 1);
    return parts.join(QLatin1Char('.'));
}

void InstallFirmware(TRegisterState &state)
{
    const QByteArray *image = state.Files.Read(FirmwareImage);
    // With no uploaded image, nothing is installed and no identity field changes.
    if (!image)
        return;
    // An empty image is removed without changing the version, the date or the checksum.
    if (!image->isEmpty()) {
        TRegisterIdentity &identity = state.Identity;
        identity.ProgramVer = NextVersion(identity.ProgramVer);
        const TDateTime today = TDateTime::FromDate(state.Now().date());
        // The program date never goes back or repeats: an install on or before the current program
        // date moves it past that date by TDateTime(1).
        identity.ProgramDate = today > identity.ProgramDate ? today : identity.ProgramDate + TDateTime(1);
        // The checksum is the first eight hex digits of the image's SHA-256, in capitals.
        identity.Crc = QString::fromLatin1(QCryptographicHash::hash(*image, QCryptographicHash::Sha256).toHex().left(8).toUpper());
    }
    state.Files.Remove(FirmwareImage);
}

void ResetKkt(TCommandContext &context)
{
    // Mode 2 installs an uploaded firmware image during the restart; other values only restart.
    TServiceCommandSet::Restart(context.State, int(context.Int(u"mode")));
    context.StateChanged = true;
    context.RestartRequested = true;
}

void ResetDbgFn(TCommandContext &context)
{
    TServiceCommandSet::ResetDebugFn(context.State);
    TServiceCommandSet::Restart(context.State, 0);
    context.StateChanged = true;
    context.RestartRequested = true;
}

void WiFiProg(TCommandContext &context)
{
    const QString folder = context.Text(u"path");
    if (folder.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("path")));
    TRegisterState &state = context.State;
    if (!state.Files.FolderExists(folder))
        return context.Refuse(TRefusals::FolderNotFound(folder));
    const QString base = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Both images are checked before either one is removed, so a missing image leaves the folder
    // unchanged.
    for (const QString &image : WiFiImages)
        if (!state.Files.Read(base + image))
            return context.Refuse(TRefusals::WiFiImageMissing(image));
    for (const QString &image : WiFiImages)
        state.Files.Remove(base + image);
    state.WiFi.Ver = NextVersion(state.WiFi.Ver);
    // The build becomes the current date, written as year, month and day joined by dots.
    state.WiFi.Build = state.Now().date().toString(QStringLiteral("yyyy.MM.dd"));
    context.StateChanged = true;
}

void CheckConnect(TCommandContext &context)
{
    QString host = context.Text(u"url").trimmed();
    if (host.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("url")));
    // A URL with a scheme names its host.
    if (const QUrl url(host); url.isValid() && !url.host().isEmpty())
        host = url.host();
    const int port = int(context.Int(u"port"));
    if (!context.Settings.IsReachable(host, port))
        context.Refuse(TRefusals::ServerUnreachable(host, port));
}

// The fiscal drive's answers in the key exchange: derived from what it was
// given, so a test sees its own values come back.
QString Derived(const QString &value, const char *salt)
{
    // A different salt for each answer gives distinct values from the same input.
    return QString::fromLatin1(QCryptographicHash::hash(value.toLatin1() + salt, QCryptographicHash::Sha256).toHex());
}

void TspiotSetChallenge(TCommandContext &context)
{
    // Each exchange step answers with a request field echoed back under the name the next step
    // expects.
    context.Answer["req_chk_chlg_val"] = context.Text(u"rsp_get_chlg_val").toStdString();
}

void TspiotCheckChallenge(TCommandContext &context)
{
    context.Answer["x_fn_sid"] = context.Text(u"rsp_chk_chlg_val").toStdString();
}

void TspiotSetDkMsg(TCommandContext &context)
{
    context.Answer["dk_ctrl"] = context.Text(u"dk_msg1").toStdString();
}

void TspiotGetDkMsg(TCommandContext &context)
{
    const QString control = context.Text(u"dk_ctrl");
    context.Answer["dk_msg1"] = control.toStdString();
    // "rand_ar" is the first 32 hex characters of its digest, while "hash" is the full 64.
    context.Answer["rand_ar"] = Derived(control, "rand").left(32).toStdString();
    context.Answer["hash"] = Derived(control, "hash").toStdString();
}

void Print(TCommandContext &context)
{
    const TJsonValue *text = context.Find(u"text");
    const TJsonValue *markup = context.Find(u"string");
    if (!text && !markup)
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("text")));
    if (!context.State.PaperPresence)
        return context.Refuse(TRefusals::NoPaper());
    // When both are sent, "text" wins and "string" is ignored.
    if (text)
        context.State.RecordDevice(QStringLiteral("text"), TJson::AsText(*text));
    else
        context.State.RecordDevice(QStringLiteral("markup"), TJson::AsText(*markup));
    context.StateChanged = true;
}

void OpenBox(TCommandContext &context)
{
    context.State.RecordDevice(QStringLiteral("drawer"), QString());
    context.StateChanged = true;
}

void Beep(TCommandContext &context)
{
    const qint64 playing = context.Int(u"playingTime");
    const qint64 silence = context.Int(u"silenceTime");
    // The repeat count defaults to 1; a bad value in any of the three is refused under the name
    // "playingTime".
    const qint64 repeat = context.Int(u"repeatCount", 1);
    if (playing < 0 || silence < 0 || repeat < 1)
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("playingTime")));
    // Recorded as playing/silence/repeat, for example 200/100/3.
    context.State.RecordDevice(QStringLiteral("beep"), QStringLiteral("%1/%2/%3").arg(playing).arg(silence).arg(repeat));
    context.StateChanged = true;
}

void PrintEgaisSlip(TCommandContext &context)
{
    const QString url = context.Text(u"url");
    if (url.isEmpty())
        return context.Refuse(TRefusals::MissingParameter(QStringLiteral("url")));
    if (!context.State.PaperPresence)
        return context.Refuse(TRefusals::NoPaper());
    const QStringList lines = {QStringLiteral("Смена № %1, чек № %2").arg(context.Int(u"shiftNum")).arg(context.Int(u"checkNum")),
                               QStringLiteral("ИНН %1 КПП %2").arg(context.Text(u"inn"), context.Text(u"kpp")),
                               url, context.Text(u"sign")};
    context.State.RecordDevice(QStringLiteral("slip"),
                               TFiscalDocuments::Slip(context.State, QStringLiteral("ЕГАИС"), lines));
    context.StateChanged = true;
}

} // namespace

void TServiceCommandSet::Restart(TRegisterState &state, int mode)
{
    if (mode == FirmwareUpdateMode)
        InstallFirmware(state);
    TRegisterFiles::ApplyConfiguration(state);
    TFnArchive::DeliverToOfd(state);
    state.Marking = {};
}

void TServiceCommandSet::ResetDebugFn(TRegisterState &state)
{
    TFiscalDriveState &fn = state.FiscalDrive;
    // The drive goes back to the ready state with no documents or registrations, so RegisterKKT
    // runs a first registration again.
    fn.State = fnsReady;
    fn.LastDocNum = 0;
    fn.LastDocDateTime = TDateTime();
    fn.UnsignedDocs = {};
    fn.RegistrationCount = 0;
    fn.Registrations.clear();
    fn.Archive.clear();
    fn.Notifications.clear();
    fn.LastNotificationNum = 0;
    fn.ValidationTable.clear();
    const qint64 cash = state.Shift.Cash; // the drawer keeps what it holds
    // The shift returns to its defaults, so its number starts again from 0, and then the saved
    // drawer cash is put back.
    state.Shift = {};
    state.Shift.Cash = cash;
    state.Receipt = {};
    state.Journal.clear();
    state.Marking = {};
}

void TServiceCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("ResetKkt"), ResetKkt);
    dispatcher.Register(QStringLiteral("ResetDbgFn"), ResetDbgFn);
    dispatcher.Register(QStringLiteral("WiFiProg"), WiFiProg);
    dispatcher.Register(QStringLiteral("CheckConnect"), CheckConnect);
    dispatcher.Register(QStringLiteral("TSPIOTSetChallenge"), TspiotSetChallenge);
    dispatcher.Register(QStringLiteral("TSPIOTCheckChallenge"), TspiotCheckChallenge);
    dispatcher.Register(QStringLiteral("TSPIOTSetDKMsg"), TspiotSetDkMsg);
    dispatcher.Register(QStringLiteral("TSPIOTGetDKMsg"), TspiotGetDkMsg);
    dispatcher.Register(QStringLiteral("Print"), Print);
    dispatcher.Register(QStringLiteral("OpenBox"), OpenBox);
    dispatcher.Register(QStringLiteral("Beep"), Beep);
    dispatcher.Register(QStringLiteral("PrintEgaisSlip"), PrintEgaisSlip);
}
