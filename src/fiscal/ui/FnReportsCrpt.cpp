// The offline marking report (ЦРПТ) of the reports page.
#include "fiscal/ui/FnReportsPage.h"

#include "fiscal/CrptReport.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Operation.h"
#include "shell/ui/Shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PauseBeforeReportMs = 250;

// Whether the register can form a report, read fresh from it; the refusal
// shown otherwise.
bool CheckCrptReportPossible(TOperation &op)
{
    if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); }))
        return false;
    const TFNInfo fn = op.Client().StatusInfo().FNInfo;
    if (const QString refusal = TCrptReport::FnStateRefusal(fn.Status); !refusal.isEmpty()) {
        op.Refuse(refusal);
        return false;
    }
    if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetRegistrationInfo(0, false); }))
        return false;
    if (!op.Client().RegistrationInfo().KktMode.Offline) {
        op.Refuse(TCrptReport::OnlineRefusal);
        return false;
    }
    if (fn.UnsignedNotifications_Qty <= 0) {
        op.Refuse(TCrptReport::NothingToReport);
        return false;
    }
    return true;
}

QByteArray FileHead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(TCrptReport::NameFieldSize) : QByteArray();
}

} // namespace

void TFnReportsPage::FormCrptReportButtonClick()
{
    {
        TOperation check(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                                  .Activity = u"Чтение данных"_s, .PauseFirst = false});
        if (!check.Started())
            return;
        FShell.Services().Waiter->Pause(PauseBeforeReportMs);
        if (!check.Open() || !CheckCrptReportPossible(check))
            return;
        check.Close();
    }
    const TDialogAnswer answer = FShell.Services().Dialogs->Ask(
        u"Подтверждение"_s,
        u"После формирования отчета выполнить\r\nгашение в ФН уведомлений о реализации\r\nмаркированных товаров ?"_s,
        miQuestion, dbYesNoCancel);
    if (answer == daCancel)
        return;
    const bool accept = answer == daYes;

    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Activity = u"Формирование отчета"_s, .PauseFirst = false});
    if (!op.Started())
        return;
    // The folder is made ready first: once formed (and perhaps extinguished
    // in the drive) the report must have a place to go.
    const TCrptReportFolder folder(FShell.Paths().ReportDir());
    QString error;
    if (!folder.PrepareDownload(error))
        return op.Refuse(error);
    if (!op.Open() || !op.Run([&](TQZFRZorv740Protocol &client) {
            return client.FnOfflineCrptReport(TCrptReport::RegisterFile, accept, false);
        }))
        return;
    DownloadCrptReport(op, folder);
}

void TFnReportsPage::DownloadCrptReport(TOperation &op, const TCrptReportFolder &folder)
{
    QFile download(folder.DownloadPath());
    if (!download.open(QIODevice::WriteOnly))
        return op.Refuse(u"Не удается создать файл "_s + QDir::toNativeSeparators(download.fileName()));
    if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.ReadFile(TCrptReport::RegisterFile, &download); }))
        return;
    // The register keeps its file until the copy here is complete.
    const bool written = download.flush() && download.error() == QFileDevice::NoError;
    download.close();
    if (!written || download.error() != QFileDevice::NoError)
        return op.Refuse(u"Не удается записать файл "_s + QDir::toNativeSeparators(download.fileName()) + u"\n\n"_s
                         + download.errorString());

    const QString finalPath = folder.FinalPath(FileHead(download.fileName()));
    const bool renamed = folder.Rename(finalPath);
    const QString reportPath = renamed ? finalPath : folder.DownloadPath();
    op.Run([](TQZFRZorv740Protocol &client) {
        client.RemoveFile(TCrptReport::RegisterFile);
        return true;
    });
    op.Close();
    FLastCrptReport = reportPath;
    FFnReportMemo->Clear();
    FFnReportMemo->AddLines({QString(), u"Отчет успешно сформирован и сохранен в файл"_s, QString(),
                             QDir::toNativeSeparators(reportPath)});
    if (!renamed)
        FFnReportMemo->AddLines({QString(), u"Не удалось переименовать отчет в "_s
                                                + QDir::toNativeSeparators(finalPath)});
}

void TFnReportsPage::SaveCrptReportButtonClick()
{
    TDialogService &dialogs = *FShell.Services().Dialogs;
    if (FLastCrptReport.isEmpty())
        return dialogs.ShowMessage(u"Информация"_s, u"Сначала необходимо сформировать отчет"_s, miError);
    const QFileInfo report(FLastCrptReport);
    const QString target = dialogs.SaveFileName({.Title = u"Сохранить как ..."_s,
                                                 .Directory = report.absolutePath(),
                                                 .FileName = report.fileName(),
                                                 .Filter = u"*.crpt (*.crpt);;*.* (*)"_s,
                                                 .DefaultSuffix = u"crpt"_s});
    if (target.isEmpty() || QFileInfo(target) == report)
        return;
    QFile source(FLastCrptReport);
    QSaveFile copy(target);
    if (source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) && copy.write(source.readAll()) >= 0
        && copy.commit())
        return;
    dialogs.ShowMessage(u"Информация"_s, u"Не удается сохранить отчет в файл "_s + QDir::toNativeSeparators(target),
                        miError);
}

void TFnReportsPage::OpenCrptReportsButtonClick()
{
    const QString folder = FShell.Paths().ReportDir();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QDir().mkpath(folder);
    QApplication::restoreOverrideCursor();
    FShell.Services().Dialogs->OpenFolder(folder);
}
