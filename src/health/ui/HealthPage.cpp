/*
 * The check page. Its check button runs ReadHealth inside an operation that locks the navigation
 * tree and the button. The reading becomes findings, or a single unreachable row on failure, and
 * Show puts them in the table with a head and a summary line. FHead keeps the head of what the
 * table shows, so the save button, enabled only once a result is shown, writes the PDF and text
 * reports for exactly those findings. Setting the clock repeats the check when a result is already
 * shown, so the table reflects the new time.
 */
#include "health/ui/HealthPage.h"

#include "health/ui/HealthPdf.h"
#include "health/ui/HealthTable.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/DialogService.h"
#include "shell/ui/KktClock.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString InfoCaption = u"Информация"_s;

// The current register's name in the register list.
QString CurrentKktName(TShell &shell)
{
    const QList<TKktEntry> entries = TKktList::ReadAll(shell.Settings());
    // The stored index is one-based: a stored 1 picks entries[0], while 0 or an index past the
    // list gives an empty name.
    const int index = shell.Settings().Read(SettingKeys::KktSelectedIndex) - 1;
    return index >= 0 && index < entries.size() ? entries[index].Name : QString();
}

} // namespace

THealthPage::THealthPage(TShell &shell)
    : TPageFrame(ptHealth, u"Проверка ККТ"_s), FShell(shell), FSummaryLabel(new QLabel(this)),
      FTable(new THealthTable(this)), FCheckButton(NewPageButton(u"HealthCheckButton"_s, u"Проверить"_s)),
      FSetClockButton(NewPageButton(u"HealthSetClockButton"_s, u"Установить время ККТ"_s)),
      FSaveReportButton(NewPageButton(u"HealthSaveReportButton"_s, u"Сохранить отчёт"_s))
{
    setObjectName(u"Page_Health"_s);
    FSummaryLabel->setObjectName(u"HealthSummaryLabel"_s);
    FSummaryLabel->setWordWrap(true);
    NameAfterPage(FTable, this);
    Body()->addWidget(FSummaryLabel);
    Body()->addWidget(FTable, 1);
    AddButtonRow(this, {FCheckButton, FSetClockButton, FSaveReportButton});
    connect(FCheckButton, &QPushButton::clicked, this, [this] { HealthCheckButtonClick(); });
    connect(FSetClockButton, &QPushButton::clicked, this, [this] { HealthSetClockButtonClick(); });
    connect(FSaveReportButton, &QPushButton::clicked, this, [this] { HealthSaveReportButtonClick(); });
    ResetPage();
}

void THealthPage::ResetPage()
{
    // The table and the head are cleared together, and saving stays disabled until a check shows a
    // result.
    FTable->Show({});
    FHead = {};
    FSummaryLabel->setText(u"Нажмите «Проверить»: программа прочитает состояние ККТ, а ККТ проверит связь с ОФД и"
                           u" ОИСМ."_s);
    FSaveReportButton->setEnabled(false);
}

const QList<THealthFinding> &THealthPage::Findings() const
{
    return FTable->Findings();
}

void THealthPage::HealthCheckButtonClick()
{
    THealthReading reading;
    QList<THealthFinding> findings;
    {
        // Failures become the table's one row, not a message box.
        TOperation op(FShell, {.LockSet = {FShell.NavTree(), FCheckButton}, .Activity = u"Проверка ККТ"_s,
                               .Quiet = true});
        // When the operation does not start, the page keeps whatever it showed before.
        if (!op.Started())
            return;
        // The same clock feeds ReadHealth and the findings, so the computer's time always comes
        // from the shell's services.
        const std::function<QDateTime()> clock = FShell.Services().Now;
        // The row's title distinguishes a client that connected but failed from one that never
        // connected.
        if (!op.Open()) {
            findings = {UnreachableFinding(
                op.Client().Connected() ? u"Ошибка связи с ККТ"_s : u"Нет связи с ККТ"_s, op.ErrorLine())};
        } else if (!op.Try([&](TQZFRZorv740Protocol &client) { return ReadHealth(client, clock, reading); })) {
            findings = {UnreachableFinding(u"Ошибка связи с ККТ"_s, op.ErrorLine())};
            op.Close();
        } else {
            op.Close();
            // Limits are loaded from settings on every check, so changed thresholds apply to the
            // next one.
            findings = HealthFindings(reading, THealthLimits::Load(FShell.Settings()), clock());
        }
    }
    // The head is built even after a failure; the reading is then default, its number may be
    // empty, and the shell's shown number is left as it was.
    const THealthReportHead head = Head(reading);
    if (!head.KktNum.isEmpty())
        FShell.ShowKktNum(head.KktNum);
    Show(findings, head);
}

THealthReportHead THealthPage::Head(const THealthReading &reading) const
{
    // The common information's number is preferred; the status one is used when the common answer
    // gave none.
    QString kktNum = reading.Common.KktNum.isEmpty() ? reading.Status.KktNum : reading.Common.KktNum;
    const TConnectionParams &params = FShell.ConnectionParams();
    return {.KktName = CurrentKktName(FShell), .KktNum = kktNum,
            .Address = params.IPAddress + u':' + QString::number(params.TcpPort),
            .CheckedAt = FShell.Services().Now()};
}

void THealthPage::Show(const QList<THealthFinding> &findings, const THealthReportHead &head)
{
    FHead = head;
    FTable->Show(findings);
    const THealthState worst = WorstState(findings);
    // A normal result gets its own wording; any other worst state shows its state text.
    const QString verdict = worst == hsNormal ? u"всё в норме"_s : HealthStateText(worst);
    FSummaryLabel->setText(u"Итог проверки %1: %2"_s.arg(head.CheckedAt.toString(u"dd.MM.yyyy HH:mm:ss"_s), verdict));
    // Saving is enabled after any shown result, including a one-row failure.
    FSaveReportButton->setEnabled(true);
}

void THealthPage::HealthSetClockButtonClick()
{
    // The check is repeated only when the table has rows; after ResetPage it is empty, and a
    // failed SetKktClock leaves the table as it is.
    if (SetKktClock(FShell, FShell.Services().Now) && !Findings().isEmpty())
        HealthCheckButtonClick(); // the table shows the clock as it is now
}

void THealthPage::HealthSaveReportButtonClick()
{
    const QString folder = FShell.Paths().ReportDir();
    // mkpath creates the folder so the dialog can open in it, and does nothing when the folder
    // already exists.
    QDir().mkpath(folder);
    TDialogService &dialogs = *FShell.Services().Dialogs;
    const QString pdf = dialogs.SaveFileName({.Title = u"Сохранить отчёт"_s, .Directory = folder,
                                              .FileName = HealthReportFileName(FHead.KktNum, FHead.CheckedAt.date()),
                                              .Filter = u"Отчёт PDF (*.pdf)"_s, .DefaultSuffix = u"pdf"_s});
    // An empty name ends the save with no message.
    if (pdf.isEmpty())
        return;
    const QString text = HealthReportTextFileName(pdf);
    const QList<THealthFinding> &findings = Findings();
    // The PDF is written first; if it fails, no text file is attempted, and if the text fails, the
    // PDF remains.
    if (!WriteHealthPdf(pdf, HealthReportHtml(FHead, findings), u"Проверка ККТ "_s + FHead.KktNum)
        || !SaveHealthReportText(text, HealthReportText(FHead, findings))) {
        dialogs.ShowMessage(InfoCaption, u"Не удалось сохранить отчёт\r\n\r\n"_s + QDir::toNativeSeparators(pdf),
                            miError);
        return;
    }
    dialogs.ShowMessage(InfoCaption,
                        u"Отчёт сохранён:\r\n\r\n"_s + QDir::toNativeSeparators(pdf) + u"\r\n"_s
                            + QDir::toNativeSeparators(text),
                        miInformation);
}
