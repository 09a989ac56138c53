/*
 * Lets the user pick a fiscal-drive report or document in a combo box and then request it as text
 * into the memo or print it on the register. The combo's current index decides which buttons are
 * visible and which report the request and print buttons run. Each report follows the same order:
 * an optional dialog, then a TOperation that opens a session, runs protocol commands that keep the
 * session, and closes it. For a dialog that needs the drive's counters, those counters are read in
 * a short exchange of their own first. The three dialogs are created on first use and reused
 * afterwards.
 */
#include "fiscal/ui/FnReportsPage.h"

#include "common/widgets/FieldLabels.h"
#include "fiscal/FnReportRules.h"
#include "fiscal/ui/FnReportDialogExForm.h"
#include "fiscal/ui/FnReportDialogForm.h"
#include "fiscal/ui/PrintReportDialogForm.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/DocumentFetch.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"
#include "shell/ui/TransferProgress.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wait between two documents of a range request, in milliseconds; it is skipped after the last
// document.
constexpr int PauseBetweenDocumentsMs = 500;
const QString ReadingActivity = u"Чтение данных"_s;
const QString PrintingActivity = u"Печать"_s;
const QString CommunicationError = u"Ошибка связи с ККТ"_s;

} // namespace

// The request and print buttons start with no text; FnReportsComboChange gives them the text that
// belongs to the current entry.
TFnReportsPage::TFnReportsPage(TShell &shell)
    : TPageFrame(ptFnReports, u"Отчеты ФН"_s), FShell(shell), FFnReportsCombo(new QComboBox(this)),
      FFnReportMemo(new TMemo(this)),
      FRequestButton(NewPageButton(u"FnReportRequestButton"_s, QString())),
      FPrintButton(NewPageButton(u"FnReportPrintButton"_s, QString())),
      FCopyButton(NewPageButton(u"FnReportCopyButton"_s, u"Копия документа"_s)),
      FCrptButtons({NewPageButton(u"FormCrptReportButton"_s, u"Сформировать отчет"_s),
                    NewPageButton(u"SaveCrptReportButton"_s, u"Сохранить отчет как ..."_s),
                    NewPageButton(u"OpenCrptReportsButton"_s, u"Открыть папку с отчетами"_s)})
{
    setObjectName(u"Page_FnReports"_s);
    FFnReportsCombo->setObjectName(u"FnReportsCombo"_s);
    // The click handlers compare the current index with freRegistration, freSettlements,
    // freFiscalDocument and freXReport, so the order of these entries is what maps an entry to a
    // report.
    FFnReportsCombo->addItems(FnReportEntries());
    FFnReportsCombo->setMinimumWidth(320);
    FFnReportMemo->setObjectName(u"FnReportMemo"_s);
    NameAfterPage(FFnReportMemo, this);

    auto *choice = new QHBoxLayout;
    choice->addWidget(NewFieldLabel(u"Отчет / документ:"_s, FFnReportsCombo, this));
    choice->addWidget(FFnReportsCombo);
    choice->addStretch(1);
    // One width for the column, so that the memo keeps its size whatever
    // the entry shows.
    const QList<QPushButton *> column = QList<QPushButton *>{FRequestButton, FPrintButton, FCopyButton} + FCrptButtons;
    // The widest size hint of all six buttons sets one width for the column. For example, hints of
    // 150 and 180 give every button a fixed width of 196, which is 180 plus 16.
    int width = 0;
    for (QPushButton *button : column)
        width = qMax(width, button->sizeHint().width());
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : column) {
        button->setFixedWidth(width + 16);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto *work = new QHBoxLayout;
    work->addWidget(FFnReportMemo, 1);
    work->addLayout(buttons);
    Body()->addLayout(choice);
    // Stretch factor 1 gives the memo and the button column all the extra height of the page.
    Body()->addLayout(work, 1);

    // The combo box is connected only after its items were added, so the index change caused by
    // adding them reaches no handler.
    connect(FFnReportsCombo, &QComboBox::currentIndexChanged, this, [this] { FnReportsComboChange(); });
    connect(FRequestButton, &QPushButton::clicked, this, [this] { FnReportRequestButtonClick(); });
    connect(FPrintButton, &QPushButton::clicked, this, [this] { FnReportPrintButtonClick(); });
    connect(FCopyButton, &QPushButton::clicked, this, [this] { FnReportCopyButtonClick(); });
    connect(FCrptButtons[0], &QPushButton::clicked, this, [this] { FormCrptReportButtonClick(); });
    connect(FCrptButtons[1], &QPushButton::clicked, this, [this] { SaveCrptReportButtonClick(); });
    connect(FCrptButtons[2], &QPushButton::clicked, this, [this] { OpenCrptReportsButtonClick(); });
    // Sets the buttons for the first entry, because the connected signal has not fired for it.
    FnReportsComboChange();
}

// Re-applies the buttons of the current entry, clears the memo and forgets the last formed report.
void TFnReportsPage::ResetPage()
{
    FnReportsComboChange();
    FLastCrptReport.clear();
}

void TFnReportsPage::FnReportsComboChange()
{
    // An empty request or print text hides that button, so one entry can offer only one of the two
    // actions.
    const TFnReportButtons shown = FnReportButtons(FFnReportsCombo->currentIndex());
    FRequestButton->setText(shown.Request);
    FRequestButton->setVisible(!shown.Request.isEmpty());
    FPrintButton->setText(shown.Print);
    FPrintButton->setVisible(!shown.Print.isEmpty());
    FCopyButton->setVisible(shown.Copy);
    for (QPushButton *button : std::as_const(FCrptButtons))
        button->setVisible(shown.Crpt);
    // Output of the previous entry is cleared, so that it is not read as belonging to the new one.
    FFnReportMemo->Clear();
}

// Request path: reports are read as text, and the fiscal-document entry reads a range of
// documents. Any other index does nothing.
void TFnReportsPage::FnReportRequestButtonClick()
{
    switch (FFnReportsCombo->currentIndex()) {
    case freRegistration:
        return RegistrationReport(false);
    case freSettlements:
        return SettlementsReport(false);
    case freFiscalDocument:
        return RequestDocuments();
    case freXReport:
        return XReport(false);
    default:
        return;
    }
}

// Print path: the fiscal-document entry prints one document by its number, and the other entries
// call the same report methods as the request path with print set to true.
void TFnReportsPage::FnReportPrintButtonClick()
{
    switch (FFnReportsCombo->currentIndex()) {
    case freRegistration:
        return RegistrationReport(true);
    case freSettlements:
        return SettlementsReport(true);
    case freFiscalDocument:
        return PrintDocument(false);
    case freXReport:
        return XReport(true);
    default:
        return;
    }
}

void TFnReportsPage::FnReportCopyButtonClick()
{
    PrintDocument(true);
}

// Status is read without a pause first and without a failure headline. The KKT number from the
// same reply is passed to the shell before the drive counters are returned.
std::optional<TFNInfo> TFnReportsPage::ReadFnCounters()
{
    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()}, .PauseFirst = false,
                           .SessionHeadline = QString()});
    if (!op.Open()
        || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); },
                   TFailureHeadline::None))
        return std::nullopt;
    FShell.ShowKktNum(op.Client().StatusInfo().KktNum);
    op.Close();
    return op.Client().StatusInfo().FNInfo;
}

// The counters are read before the dialog opens, so that title() can put one of them into the
// dialog's title. Either a failed read or a cancelled dialog gives no number.
std::optional<int> TFnReportsPage::AskNumber(const QString &caption,
                                             const std::function<QString(const TFNInfo &)> &title,
                                             const QString &hint, int maximum, int maxLength)
{
    const std::optional<TFNInfo> counters = ReadFnCounters();
    if (!counters)
        return std::nullopt;
    TFnReportDialogForm &dialog = FnReportDialog();
    dialog.Prepare(caption, title(*counters), hint, maximum, maxLength);
    if (!dialog.Execute(*FShell.Services().Dialogs))
        return std::nullopt;
    return dialog.Number();
}

// Registration number from 0 to 255, at most 3 digits, where 0 stands for the current
// registration. Printing passes an empty file name. Requesting passes TDocFiles::Registration, and
// the text that RunDocumentCommand returns in document goes to the memo.
void TFnReportsPage::RegistrationReport(bool print)
{
    const std::optional<int> asked = AskNumber(
        print ? u"Печать отчета о регистрации"_s : u"Запрос отчета о регистрации"_s,
        [](const TFNInfo &fn) { return RegistrationNumberTitle(fn.RegistrationCount); }, u"0 - текущая регистрация"_s,
        255, 3);
    if (!asked)
        return;
    const int number = *asked;

    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Heading = RegistrationReportHeading(number, print),
                           .Activity = print ? PrintingActivity : ReadingActivity, .SessionHeadline = QString()});
    const QString file = print ? QString() : TDocFiles::Registration;
    QString document;
    if (!op.Open()
        || !RunDocumentCommand(
            op.Session(),
            [&](TQZFRZorv740Protocol &client) {
                return client.ReportFnRegistration(number, print, file, TSessionEnd::Keep);
            },
            file, document))
        return;
    op.Close();
    // On success the operation's messages are cleared. After printing the memo stays empty.
    FFnReportMemo->Clear();
    if (print)
        return;
    // For example, number 2 shows "Номер регистрации: 2", and 0 shows "Текущая регистрация".
    const QString registration =
        number == 0 ? u"Текущая регистрация"_s : u"Номер регистрации: "_s + QString::number(number);
    FFnReportMemo->AddLines({QString(), registration, document});
}

void TFnReportsPage::SettlementsReport(bool print)
{
    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Heading = (print ? u"Печать"_s : u"Запрос"_s)
                                      + u" отчета о текущем состоянии расчетов ..."_s,
                           .Activity = print ? PrintingActivity : ReadingActivity, .SessionHeadline = QString()});
    // The cashier settings are checked before the connection is opened, so a missing cashier stops
    // the report without any exchange. Common info is read first for the KKT number.
    if (!op.Started() || !FShell.CheckCashierSettings(FFnReportMemo) || !op.Open()
        || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); },
                   TFailureHeadline::None))
        return;
    FShell.ShowKktNum(op.Client().CommonInfo().KktNum);
    // The cashier's name and INN are taken from the shell settings at this moment and sent with
    // the report.
    const TCashierInfo cashier{FShell.CashierName(), FShell.CashierInn()};
    const QString file = print ? QString() : TDocFiles::Settlements;
    QString document;
    if (!RunDocumentCommand(
            op.Session(),
            [&](TQZFRZorv740Protocol &client) {
                return client.ReportStatusOfSettlements(cashier, print, file, TSessionEnd::Keep);
            },
            file, document))
        return;
    op.Close();
    FFnReportMemo->Clear();
    if (!print)
        FFnReportMemo->AddLine(document);
}

// The last document number of the drive is handed to the range dialog. The range from first to
// last, both included, is then read in one session.
void TFnReportsPage::RequestDocuments()
{
    const std::optional<TFNInfo> counters = ReadFnCounters();
    if (!counters)
        return;
    TFnReportDialogExForm &dialog = FnReportDialogEx();
    dialog.FDCount = counters->LastDoc_Num;
    if (!dialog.Execute(*FShell.Services().Dialogs))
        return;
    const int first = dialog.First();
    const int last = dialog.Last();

    // In range mode there is no heading; a single document gets its own heading.
    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Heading = dialog.RangeMode() ? QString() : DocumentHeading(first, false, false),
                           .ConnectHeadline = CommunicationError, .SessionHeadline = QString()});
    if (!op.Open())
        return;
    TTransferProgress progress(FShell);
    for (int num = first; num <= last; ++num) {
        // Progress is shown only for a range. For first 5 and last 7 the steps are 0, 1 and 2 of
        // 3.
        if (first < last)
            progress.Step(num - first, last - first + 1);
        FShell.SetActivity(first == last ? u"  Запрос документа ..."_s
                                         : u"  Запрос документа №"_s + QString::number(num) + u" ..."_s);
        // Processing pending events lets the activity text and the progress repaint before the
        // exchange blocks.
        FShell.Services().Waiter->ProcessPendingEvents();
        const QString file = TDocFiles::FiscalDocument(num);
        QString document;
        // A document that fails stops the loop, and the documents after it are not read.
        if (!RunDocumentCommand(
                op.Session(),
                [&](TQZFRZorv740Protocol &client) { return client.GetDocFromFN(num, false, file, TSessionEnd::Keep); },
                file, document))
            return;
        // A single document replaces the memo text, while a range appends each document in turn.
        if (first == last)
            FFnReportMemo->Clear();
        FFnReportMemo->AddLine(document);
        FFnReportMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        FShell.Services().Waiter->ProcessPendingEvents();
        if (num < last)
            FShell.Services().Waiter->Pause(PauseBetweenDocumentsMs);
    }
    op.Close();
}

// FD number from 0 to 999999999, at most 9 digits, where 0 stands for the last document. Only a
// copy reads common info first, for the KKT number. A copy is printed by PrintDocFromFN, and an
// original by GetDocFromFN with print set and no file.
void TFnReportsPage::PrintDocument(bool copy)
{
    const std::optional<int> asked =
        AskNumber(copy ? u"Копия документа по номеру ФД"_s : u"Печать документа по номеру ФД"_s,
                  [](const TFNInfo &fn) { return FdNumberTitle(fn.LastDoc_Num); }, u"0 - последний документ"_s,
                  999999999, 9);
    if (!asked)
        return;
    const int number = *asked;

    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Heading = DocumentHeading(number, copy, true), .Activity = PrintingActivity,
                           .ConnectHeadline = CommunicationError});
    if (!op.Open())
        return;
    if (copy) {
        if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); },
                    TFailureHeadline::None))
            return;
        FShell.ShowKktNum(op.Client().CommonInfo().KktNum);
    }
    if (!op.Run(
            [&](TQZFRZorv740Protocol &client) {
                return copy ? client.PrintDocFromFN(number, true, QString(), TSessionEnd::Keep)
                            : client.GetDocFromFN(number, true, QString(), TSessionEnd::Keep);
            },
            TFailureHeadline::None))
        return;
    op.Close();
    FFnReportMemo->Clear();
}

// The report type is chosen first, so a cancel opens no connection. Common info is then read for
// the KKT number before the report is run with that type's code.
void TFnReportsPage::XReport(bool print)
{
    TPrintReportDialogForm &dialog = PrintReportDialog();
    dialog.Prepare(print ? u"Печать ведомости показаний"_s : u"Запрос ведомости показаний"_s, u"Тип отчета"_s);
    if (!dialog.Execute(*FShell.Services().Dialogs))
        return;
    const int reportCode = dialog.ReportCode();

    TOperation op(FShell, {.Memo = FFnReportMemo, .LockSet = {FShell.NavTree()},
                           .Heading = (print ? u"Печать"_s : u"Запрос"_s) + u" ведомости показаний ..."_s,
                           .Activity = print ? PrintingActivity : ReadingActivity,
                           .ConnectHeadline = CommunicationError, .SessionHeadline = QString()});
    if (!op.Open()
        || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); },
                   TFailureHeadline::None))
        return;
    FShell.ShowKktNum(op.Client().CommonInfo().KktNum);
    const QString file = print ? QString() : TDocFiles::XReport;
    QString document;
    if (!RunDocumentCommand(
            op.Session(),
            [&](TQZFRZorv740Protocol &client) {
                return client.PrintReport(reportCode, print, file, TSessionEnd::Keep);
            },
            file, document))
        return;
    op.Close();
    // After printing, the memo keeps whatever the operation wrote; only a request replaces that
    // with the report text.
    if (print)
        return;
    FFnReportMemo->Clear();
    FFnReportMemo->AddLine(document);
}

// Created on first use with the shell's window as parent. The same instance is reused for every
// later showing.
TFnReportDialogForm &TFnReportsPage::FnReportDialog()
{
    if (!FFnReportDialog)
        FFnReportDialog = new TFnReportDialogForm(FShell.Window());
    return *FFnReportDialog;
}

TFnReportDialogExForm &TFnReportsPage::FnReportDialogEx()
{
    if (!FFnReportDialogEx)
        FFnReportDialogEx = new TFnReportDialogExForm(FShell.Window());
    return *FFnReportDialogEx;
}

TPrintReportDialogForm &TFnReportsPage::PrintReportDialog()
{
    if (!FPrintReportDialog)
        FPrintReportDialog = new TPrintReportDialogForm(FShell.Window());
    return *FPrintReportDialog;
}
