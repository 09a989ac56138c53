/*
 * Checks whether the register can form the offline marking report, then forms it, downloads it and
 * names it, all through one opened session. CheckPossible reads the status and then the
 * registration, and refuses through the session on the drive's state, on online mode or when there
 * is nothing to report. FormAndSave expects a folder whose download name was freed beforehand. It
 * has the register form its file, copies that file into the download path and picks the final name
 * from the copy's first bytes. It then renames the copy and only then removes the register's file.
 * Each failure returns early, with the reason left in the session.
 */
#include "fiscal/CrptOperations.h"

#include "fiscal/CrptReport.h"
#include "session/RegisterSession.h"

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace TCrptOperations {

namespace {

// Only the name field's bytes are read. A file that cannot be opened gives an empty array, which
// LeadingName pads into spaces that SafeFileName trims away, so FinalPath falls back to the
// download name.
QByteArray FileHead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(TCrptReport::NameFieldSize) : QByteArray();
}

} // namespace

bool CheckPossible(TRegisterSession &session, TFNInfo &fn)
{
    if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
        return false;
    // fn is filled as soon as the status is read, so the caller holds the drive's data even when a
    // later check refuses.
    fn = session.Client().StatusInfo().FNInfo;
    if (const QString refusal = TCrptReport::FnStateRefusal(fn.Status); !refusal.isEmpty())
        return session.Refuse(refusal);
    // The registration is read only after the drive's state has passed, so a drive in the wrong
    // state costs no further command.
    if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetRegistrationInfo(0, TSessionEnd::Keep); }))
        return false;
    if (!session.Client().RegistrationInfo().KktMode.Offline)
        return session.Refuse(TCrptReport::OnlineRefusal);
    // A zero or negative count of unsigned notifications is refused as nothing to report.
    if (fn.UnsignedNotifications_Qty <= 0)
        return session.Refuse(TCrptReport::NothingToReport);
    return true;
}

TSaved FormAndSave(TRegisterSession &session, const TCrptReportFolder &folder, bool accept)
{
    TSaved saved;
    if (!session.Run([accept](TQZFRZorv740Protocol &client) {
            return client.FnOfflineCrptReport(TCrptReport::RegisterFile, accept, TSessionEnd::Keep);
        }))
        return saved;
    // QFile with WriteOnly truncates an existing file, which is why the download name must be
    // freed by PrepareDownload before this call.
    QFile download(folder.DownloadPath());
    const QString shown = QDir::toNativeSeparators(download.fileName());
    if (!download.open(QIODevice::WriteOnly)) {
        session.Refuse(u"Не удается создать файл "_s + shown);
        return saved;
    }
    if (!session.Run(
            [&](TQZFRZorv740Protocol &client) { return client.ReadFile(TCrptReport::RegisterFile, &download); }))
        return saved;
    // Both the flush result and the device error are checked. After close the error is tested
    // again, because closing can still fail to write buffered data.
    const bool written = download.flush() && download.error() == QFileDevice::NoError;
    download.close();
    if (!written || download.error() != QFileDevice::NoError) {
        session.Refuse(u"Не удается записать файл "_s + shown + u"\n\n"_s + download.errorString());
        return saved;
    }
    // The name comes from the bytes as written to disk, not from the register.
    saved.FinalPath = folder.FinalPath(FileHead(download.fileName()));
    saved.Renamed = folder.Rename(saved.FinalPath);
    // When the rename fails, Path stays on the download name while FinalPath still tells where the
    // report belongs.
    saved.Path = saved.Renamed ? saved.FinalPath : folder.DownloadPath();
    // The register keeps its file until the copy here is complete.
    session.Try([](TQZFRZorv740Protocol &client) { return client.RemoveFile(TCrptReport::RegisterFile); });
    // The removal's result is not checked: Done only says that the report is saved here.
    saved.Done = true;
    return saved;
}

} // namespace TCrptOperations
