/*
 * Builds the fleet tasks that move data between the computer and each register: exporting and
 * importing its configuration sections, updating its firmware and saving a Crpt report. Each task
 * is a closure that copies its inputs, runs its exchanges through the session and, on success,
 * fills the result's Data and Summary; on failure it returns false, either with the session's own
 * error or through a refusal. Register files are read and written through QBuffer wrappers around
 * byte arrays. Files saved on the computer pass ExportTargetRefusal and are written for the owner
 * only, and per-register folders must stay inside the chosen folder.
 */
#include "fleet/FleetTransfers.h"

#include "config/ConfigOutcome.h"
#include "fiscal/CrptOperations.h"
#include "fiscal/CrptReport.h"
#include "fleet/FleetConfigFile.h"
#include "fleet/FleetJson.h"
#include "fleet/FleetSession.h"
#include "protocol/ConfigText.h"
#include "service/FirmwareUpdate.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace Qt::Literals::StringLiterals;
using namespace FleetJson;

namespace TFleetTransfers {

namespace {

bool ReadWhole(TFleetSession &session, const QString &path, QByteArray &bytes)
{
    // Cleared first, so bytes from an earlier use of the array are not kept in front of what is
    // read.
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return session.Run([&](TQZFRZorv740Protocol &client) { return client.ReadFile(path, &buffer); });
}

// The bytes are shared, never copied: the request refers to them, so one
// image serves every job at once.
bool WriteWhole(TFleetSession &session, const QString &path, const QByteArray &bytes, const TOutcomeProbe &probe = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The probe, when given, is handed to the session to judge how a write whose answer was lost
    // ended.
    return session.Run([&](TQZFRZorv740Protocol &client) { return client.WriteFile(path, &buffer); }, probe);
}

// The register's section file as an object; a refusal when it is none.
bool ReadSection(TFleetSession &session, int section, TFleetConfigFile::TJson &object)
{
    const QString path = ConfigFilePath(section);
    QByteArray text;
    if (!ReadWhole(session, path, text))
        return false;
    QString error;
    // A read that succeeds but does not hold a JSON object becomes a refusal naming the file path
    // and the parse error.
    return TFleetConfigFile::ParseObject(text, object, error) || session.Refuse(u"Файл "_s + path + u" "_s + error);
}

bool SaveOwnerOnly(const QString &fileName, const QByteArray &bytes, QString &error)
{
    if (fileName == StandardOutput) {
        // For the standard output the write counts only if every byte went out and the flush
        // succeeded; otherwise errno's text becomes the error.
        const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
                                 == std::size_t(bytes.size())
                             && std::fflush(stdout) == 0;
        if (!written)
            error = QString::fromLocal8Bit(std::strerror(errno));
        return written;
    }
    // Checked again right before writing: the file may have changed since.
    error = ExportTargetRefusal(fileName);
    if (!error.isEmpty())
        return false;
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failed save
    // leaves the old file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// A factory number names a folder: digits only, nothing a path could take.
bool IsFactoryNumber(const QString &kktNum)
{
    // Up to 32 ASCII digits, so the name can hold no separator, dot or drive letter.
    return !kktNum.isEmpty() && kktNum.size() <= 32
           && std::all_of(kktNum.begin(), kktNum.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether the folder, its links resolved, lies within the parent.
bool Inside(const QString &path, const QString &parent)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing folder or parent
    // counts as outside.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QString root = QFileInfo(parent).canonicalFilePath();
    // Adding the trailing slash keeps "/data/out2" from passing as inside "/data/out".
    return !resolved.isEmpty() && !root.isEmpty()
           && resolved.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

} // namespace

QString ExportTargetRefusal(const QString &fileName)
{
    if (fileName == StandardOutput)
        return {};
    // Saving replaces the file by a new one: a link would be followed onto
    // whatever it points to, a pipe or device replaced by a plain file.
    const QFileInfo target(fileName);
    if (target.isSymLink())
        return u"это символическая ссылка; укажите сам файл"_s;
    // A missing file is accepted; only an existing file that is not a regular one is refused.
    if (target.exists() && !target.isFile())
        return u"это не обычный файл, а папка, канал или устройство; для стандартного вывода укажите \"-\""_s;
    return {};
}

TFleetTask ConfigExport(const QString &fileName)
{
    return [fileName](TFleetSession &session, TFleetResult &result) {
        TFleetConfigFile::TJson file = TFleetConfigFile::TJson::object();
        // Every section is read before anything is saved, so a failed read leaves no partial file.
        for (const int section : ConfigSections(csAll)) {
            TFleetConfigFile::TJson object;
            if (!ReadSection(session, section, object))
                return false;
            file[TFleetConfigFile::SectionName(section).toStdString()] = std::move(object);
        }
        QString error;
        const bool toOutput = fileName == StandardOutput;
        const QString shown = toOutput ? u"стандартный вывод"_s : QDir::toNativeSeparators(fileName);
        if (!SaveOwnerOnly(fileName, QByteArray::fromStdString(file.dump(2)) + '\n', error))
            return session.Refuse(u"Не удается записать "_s + (toOutput ? shown : u"файл "_s + shown) + u": "_s + error);
        // "sections" counts the members of the written object, one per section read.
        result.Data = {{"file", Text(fileName)}, {"sections", file.size()}};
        result.Summary = u"Конфигурация сохранена в "_s + shown;
        return true;
    };
}

TFleetTask ConfigImport(const QByteArray &fileText, bool restart)
{
    return [fileText, restart](TFleetSession &session, TFleetResult &result) {
        TFleetConfigFile::TJson file;
        QString error;
        QList<int> sections;
        // A file that does not parse, or whose sections cannot be listed, is refused before any
        // exchange.
        if (!TFleetConfigFile::ParseFile(fileText, file, error) || !TFleetConfigFile::Sections(file, sections, error))
            return session.Refuse(u"Файл конфигурации: "_s + error);
        // What a lost answer is judged by: the register and its sections as they were.
        QString kktNum;
        if (!session.Run([&](TQZFRZorv740Protocol &client) { return ReadKktNum(client, kktNum); }))
            return false;
        // Every section is merged and checked before the first is written.
        QList<QByteArray> texts;
        QList<QByteArray> before;
        for (const int section : std::as_const(sections)) {
            TFleetConfigFile::TJson current;
            if (!ReadSection(session, section, current))
                return false;
            // The section as read, in compact form, kept for the probe of its write.
            before.append(QByteArray::fromStdString(current.dump()));
            const QString name = TFleetConfigFile::SectionName(section);
            // The merge goes ahead only if KindRefusal accepts the file's section against the
            // current one, and its text is kept only if ConfigWriteRefusal accepts it for that
            // path.
            if (const QString refusal = TFleetConfigFile::KindRefusal(current, file[name.toStdString()]);
                !refusal.isEmpty())
                return session.Refuse(u"Раздел \""_s + name + u"\": "_s + refusal);
            const QByteArray text =
                QByteArray::fromStdString(TFleetConfigFile::Merged(current, file[name.toStdString()]).dump());
            if (const QString refusal = ConfigWriteRefusal(ConfigFilePath(section), QString::fromUtf8(text));
                !refusal.isEmpty())
                return session.Refuse(u"Раздел \""_s + name + u"\": "_s + refusal);
            texts.append(text);
        }
        QStringList written;
        // Sections are written in file order; a failed write stops there, and the sections already
        // written stay in place.
        for (qsizetype i = 0; i < sections.size(); ++i) {
            // The probe gets the factory number read above, the section, and its text before and
            // after, to judge whether a write whose answer was lost took effect.
            if (!WriteWhole(session, ConfigFilePath(sections.at(i)), texts.at(i),
                            TConfigOutcome::FileWriteProbe(kktNum, sections.at(i), before.at(i), texts.at(i))))
                return false;
            written.append(TFleetConfigFile::SectionName(sections.at(i)));
        }
        // restartNeeded is true exactly when no restart was asked for; restarted turns true only
        // after the reset below succeeds.
        result.Data = {{"written", TextList(written)}, {"restartNeeded", !restart}, {"restarted", false}};
        result.Summary = u"Записаны разделы: "_s + written.join(u", "_s);
        if (restart) {
            // A failed reset returns false even though every section is already written.
            if (!session.Run([](TQZFRZorv740Protocol &client) { return client.ResetKkt(0, TSessionEnd::Keep); }))
                return false;
            result.Data["restarted"] = true;
            result.Summary += u"; ККТ перезапускается"_s;
        } else {
            result.Summary += u"; для вступления изменений в силу необходимо перестартовать ККТ (--restart)"_s;
        }
        return true;
    };
}

TFleetTask Firmware(const QString &target, const QByteArray &image, const std::function<void(int ms)> &pause)
{
    return [target, image, pause](TFleetSession &session, TFleetResult &result) {
        const TFirmwareUpdate::TReport report
            = TFirmwareUpdate::Run(session.Register(), {.Target = target, .Image = image, .Pause = pause});
        // Failed keeps the session's own error; NoAnswer and NotUpdated become refusals, the
        // latter with the report's own line.
        switch (report.Result) {
        case TFirmwareUpdate::TResult::Failed:
            return false;
        case TFirmwareUpdate::TResult::NoAnswer:
            return session.Refuse(u"Не удалось получить ответ от ККТ после обновления ПО. Выключите и включите питание "_s
                                  u"ККТ и проверьте версию ПО (zorv740-cli info)."_s);
        case TFirmwareUpdate::TResult::NotUpdated:
            return session.Refuse(report.Line);
        case TFirmwareUpdate::TResult::Updated:
            break;
        }
        const TFirmwareUpdate::TVersion &after = report.After;
        result.Data = {{"programVer", Text(after.ProgramVer)}, {"programDate", RegisterTime(after.ProgramDate)}};
        result.Summary = u"ПО ККТ обновлено, версия "_s + after.ProgramVer;
        return true;
    };
}

TFleetTask Crpt(const QString &folder, bool perRegister, bool accept)
{
    return [folder, perRegister, accept](TFleetSession &session, TFleetResult &result) {
        TQZFRZorv740Protocol &client = session.Client();
        TFNInfo fn;
        // CheckPossible also fills fn, whose unsigned notification count goes into the data.
        if (!TCrptOperations::CheckPossible(session.Register(), fn))
            return false;

        // The folder is made ready first: once formed (and perhaps
        // extinguished in the drive) the report must have a place to go.
        const QString kktNum = client.StatusInfo().KktNum;
        // With per-register folders the factory number becomes a folder name, so a number that is
        // not all digits is refused before any report is formed.
        if (perRegister && !IsFactoryNumber(kktNum))
            return session.Refuse(u"ККТ сообщила заводской номер не из одних цифр; отчет не формируется: "_s
                                  u"для него нет папки"_s);
        // The folder is folder/kktNum when per register. The link check below runs only when
        // mkpath succeeds; when mkpath fails, PrepareDownload decides.
        const TCrptReportFolder reports(perRegister ? QDir(folder).filePath(kktNum) : folder);
        // Checked before anything is moved in it: a link there may lead anywhere.
        if (perRegister && QDir().mkpath(reports.Path()) && !Inside(reports.Path(), folder))
            return session.Refuse(u"Папка "_s + QDir::toNativeSeparators(reports.Path()) + u" ведет за пределы папки "_s
                                  + QDir::toNativeSeparators(folder) + u"; отчет не формируется"_s);
        QString error;
        if (!reports.PrepareDownload(error))
            return session.Refuse(error);
        const TCrptOperations::TSaved saved = TCrptOperations::FormAndSave(session.Register(), reports, accept);
        if (!saved.Done)
            return false;
        // notifications is the count from the check, taken before the report was formed.
        result.Data
            = {{"file", Text(saved.Path)}, {"notifications", fn.UnsignedNotifications_Qty}, {"accepted", accept}};
        result.Summary = u"Отчет сохранен в файл "_s + QDir::toNativeSeparators(saved.Path);
        return true;
    };
}

} // namespace TFleetTransfers
