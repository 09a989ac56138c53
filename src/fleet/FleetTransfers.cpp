#include "fleet/FleetTransfers.h"

#include "config/ConfigOutcome.h"
#include "fiscal/CrptReport.h"
#include "fleet/FleetConfigFile.h"
#include "fleet/FleetJson.h"
#include "fleet/FleetSession.h"
#include "protocol/ConfigText.h"
#include "service/FirmwareUpdate.h"
#include "service/ServiceOutcome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;
using namespace FleetJson;

namespace TFleetTransfers {

namespace {

bool ReadWhole(TFleetSession &session, const QString &path, QByteArray &bytes)
{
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
    return TFleetConfigFile::ParseObject(text, object, error) || session.Refuse(u"Файл "_s + path + u" "_s + error);
}

bool SaveOwnerOnly(const QString &fileName, const QByteArray &bytes, QString &error)
{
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

} // namespace

TFleetTask ConfigExport(const QString &fileName)
{
    return [fileName](TFleetSession &session, TFleetResult &result) {
        TFleetConfigFile::TJson file = TFleetConfigFile::TJson::object();
        for (const int section : ConfigSections(csAll)) {
            TFleetConfigFile::TJson object;
            if (!ReadSection(session, section, object))
                return false;
            file[TFleetConfigFile::SectionName(section).toStdString()] = std::move(object);
        }
        QString error;
        if (!SaveOwnerOnly(fileName, QByteArray::fromStdString(file.dump(2)) + '\n', error))
            return session.Refuse(u"Не удается записать файл "_s + QDir::toNativeSeparators(fileName) + u": "_s + error);
        result.Data = {{"file", Text(fileName)}, {"sections", file.size()}};
        result.Summary = u"Конфигурация сохранена в "_s + QDir::toNativeSeparators(fileName);
        return true;
    };
}

TFleetTask ConfigImport(const QByteArray &fileText, bool restart)
{
    return [fileText, restart](TFleetSession &session, TFleetResult &result) {
        TFleetConfigFile::TJson file;
        QString error;
        QList<int> sections;
        if (!TFleetConfigFile::ParseObject(fileText, file, error) || !TFleetConfigFile::Sections(file, sections, error))
            return session.Refuse(u"Файл конфигурации: "_s + error);
        // Every section is merged and checked before the first is written.
        QList<QByteArray> texts;
        for (const int section : std::as_const(sections)) {
            TFleetConfigFile::TJson current;
            if (!ReadSection(session, section, current))
                return false;
            const QString name = TFleetConfigFile::SectionName(section);
            const QByteArray text =
                QByteArray::fromStdString(TFleetConfigFile::Merged(current, file[name.toStdString()]).dump());
            if (const QString refusal = ConfigWriteRefusal(ConfigFilePath(section), QString::fromUtf8(text));
                !refusal.isEmpty())
                return session.Refuse(u"Раздел \""_s + name + u"\": "_s + refusal);
            texts.append(text);
        }
        QStringList written;
        for (qsizetype i = 0; i < sections.size(); ++i) {
            TConfigParams params;
            ParseConfigText(QString::fromUtf8(texts.at(i)), params);
            if (!WriteWhole(session, ConfigFilePath(sections.at(i)), texts.at(i),
                            TConfigOutcome::WriteProbe(sections.at(i), params)))
                return false;
            written.append(TFleetConfigFile::SectionName(sections.at(i)));
        }
        result.Data = {{"written", TextList(written)}, {"restartNeeded", !restart}, {"restarted", false}};
        result.Summary = u"Записаны разделы: "_s + written.join(u", "_s);
        if (restart) {
            if (!session.Run([](TQZFRZorv740Protocol &client) { return client.ResetKkt(0, false); }))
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
        TQZFRZorv740Protocol &client = session.Client();
        const TConnectionParams &params = session.Params();
        client.SetReadTimeoutConstant(TFirmwareUpdate::ReadTimeoutConstantMs);
        const bool written = WriteWhole(session, target, image, TServiceOutcome::FirmwareProbe(target, image.size()));
        client.SetReadTimeoutConstant(params.ReadTimeoutConstant);
        if (!written)
            return false;
        // The register restarts into the new image; whether it took it shows
        // in the version it reports afterwards.
        client.ResetKkt(TFirmwareUpdate::ResetMode, false);
        client.Disconnect();
        pause(TFirmwareUpdate::PauseAfterRestartMs);
        if (!WaitForRegister(client, params, TFirmwareUpdate::ComebackLimitMs, {.Pause = pause}))
            return session.Refuse(u"Не удалось получить ответ от ККТ после обновления ПО. Выключите и включите питание "_s
                                  u"ККТ и проверьте версию ПО (zorv740-cli info)."_s);
        if (!session.Run([&](TQZFRZorv740Protocol &c) {
                return c.OpenSession(params.UserLogin, params.UserPass, params.ConnectionPassword);
            }))
            return false;
        if (!session.Run([](TQZFRZorv740Protocol &c) { return c.GetCommonInfo(false); }))
            return false;
        const TCommonInfo &info = client.CommonInfo();
        result.Data = {{"programVer", Text(info.ProgramVer)}, {"programDate", RegisterTime(info.ProgramDate)}};
        result.Summary = u"ПО ККТ обновлено, версия "_s + info.ProgramVer;
        return true;
    };
}

TFleetTask Crpt(const QString &folder, bool perRegister, bool accept)
{
    return [folder, perRegister, accept](TFleetSession &session, TFleetResult &result) {
        TQZFRZorv740Protocol &client = session.Client();
        if (!session.Run([](TQZFRZorv740Protocol &c) { return c.GetStatusInfo(false); }))
            return false;
        const TFNInfo fn = client.StatusInfo().FNInfo;
        if (const QString refusal = TCrptReport::FnStateRefusal(fn.Status); !refusal.isEmpty())
            return session.Refuse(refusal);
        if (!session.Run([](TQZFRZorv740Protocol &c) { return c.GetRegistrationInfo(0, false); }))
            return false;
        if (!client.RegistrationInfo().KktMode.Offline)
            return session.Refuse(TCrptReport::OnlineRefusal);
        if (fn.UnsignedNotifications_Qty <= 0)
            return session.Refuse(TCrptReport::NothingToReport);

        // The folder is made ready first: once formed (and perhaps
        // extinguished in the drive) the report must have a place to go.
        const TCrptReportFolder reports(perRegister ? QDir(folder).filePath(client.StatusInfo().KktNum) : folder);
        QString error;
        if (!reports.PrepareDownload(error))
            return session.Refuse(error);
        if (!session.Run([accept](TQZFRZorv740Protocol &c) {
                return c.FnOfflineCrptReport(TCrptReport::RegisterFile, accept, false);
            }))
            return false;
        QByteArray report;
        if (!ReadWhole(session, TCrptReport::RegisterFile, report))
            return false;
        QFile download(reports.DownloadPath());
        if (!download.open(QIODevice::WriteOnly) || download.write(report) != report.size() || !download.flush())
            return session.Refuse(u"Не удается записать файл "_s + QDir::toNativeSeparators(download.fileName())
                                  + u": "_s + download.errorString());
        download.close();
        const QString finalPath = reports.FinalPath(report.left(TCrptReport::NameFieldSize));
        const QString saved = reports.Rename(finalPath) ? finalPath : reports.DownloadPath();
        // The register keeps its file until the copy here is complete.
        client.RemoveFile(TCrptReport::RegisterFile);
        result.Data = {{"file", Text(saved)}, {"notifications", fn.UnsignedNotifications_Qty}, {"accepted", accept}};
        result.Summary = u"Отчет сохранен в файл "_s + QDir::toNativeSeparators(saved);
        return true;
    };
}

} // namespace TFleetTransfers
