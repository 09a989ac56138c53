// The offline marking report (ЦРПТ) of the reports page.
#include "fiscal/ui/FnReportsPage.h"

#include "common/widgets/Cursors.h"
#include "fiscal/CrptOperations.h"
#include "fiscal/CrptReport.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Operation.h"
#include "shell/ui/Shell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::Literals::StringLiterals;

namespace {

// The pause handed to the waiter once the check operation has started, before the drive is opened
// and read.
constexpr int PauseBeforeReportMs = 250;

} // namespace

void TFnReportsPage::FormCrptReportButtonClick()
{
    {
        // The check runs in its own block, so its operation goes out of scope before the question
        // is asked.
        TOperation check(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                                  .Activity = u"Чтение данных"_s, .PauseFirst = false});
        if (!check.Started())
            return;
        FShell.Services().Waiter->Pause(PauseBeforeReportMs);
        TFNInfo fn;
        // Stops unless the session opens and CheckPossible allows the report.
        if (!check.Open() || !TCrptOperations::CheckPossible(check.Session(), fn))
            return;
        check.Close();
    }
    const TDialogAnswer answer = FShell.Services().Dialogs->Ask(
        u"Подтверждение"_s,
        u"После формирования отчета выполнить\r\nгашение в ФН уведомлений о реализации\r\nмаркированных товаров ?"_s,
        miQuestion, dbYesNoCancel);
    if (answer == daCancel)
        return;
    // Yes also asks for the marking notices in the drive to be extinguished after the report is
    // formed. No forms the report only, and Cancel has already returned.
    const bool accept = answer == daYes;

    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Activity = u"Формирование отчета"_s, .PauseFirst = false});
    if (!op.Started())
        return;
    // The folder is made ready first: once formed (and perhaps extinguished
    // in the drive) the report must have a place to go.
    const TCrptReportFolder folder(FShell.Paths().ReportDir());
    QString error;
    // A folder that cannot be prepared is refused before the session is opened.
    if (!folder.PrepareDownload(error))
        return op.Refuse(error);
    if (!op.Open())
        return;
    const TCrptOperations::TSaved saved = TCrptOperations::FormAndSave(op.Session(), folder, accept);
    // On failure, the memo and the last report path are left as they were.
    if (!saved.Done)
        return;
    op.Close();
    // Remembered so that SaveCrptReportButtonClick can copy this file.
    FLastCrptReport = saved.Path;
    FFnReportMemo->Clear();
    FFnReportMemo->AddLines(
        {QString(), u"Отчет успешно сформирован и сохранен в файл"_s, QString(), QDir::toNativeSeparators(saved.Path)});
    // The report is saved under Path, but renaming it to FinalPath failed, so the memo names both.
    if (!saved.Renamed)
        FFnReportMemo->AddLines(
            {QString(), u"Не удалось переименовать отчет в "_s + QDir::toNativeSeparators(saved.FinalPath)});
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
    // A cancelled dialog or the report itself as the target leaves nothing to copy.
    if (target.isEmpty() || QFileInfo(target) == report)
        return;
    QFile source(FLastCrptReport);
    QSaveFile copy(target);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a copy that
    // fails at any step leaves an existing target untouched.
    if (source.open(QIODevice::ReadOnly) && copy.open(QIODevice::WriteOnly) && copy.write(source.readAll()) >= 0
        && copy.commit())
        return;
    dialogs.ShowMessage(u"Информация"_s, u"Не удается сохранить отчет в файл "_s + QDir::toNativeSeparators(target),
                        miError);
}

void TFnReportsPage::OpenCrptReportsButtonClick()
{
    const QString folder = FShell.Paths().ReportDir();
    {
        const TBusyCursor busy;
        // Creates the folder if it is missing, so it can be opened even before any report exists.
        QDir().mkpath(folder);
    }
    FShell.Services().Dialogs->OpenFolder(folder);
}
