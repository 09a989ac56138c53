#pragma once

#include "protocol/InfoRecords.h"
#include "shell/ui/PageFrame.h"

#include <functional>
#include <optional>

class QComboBox;
class QPushButton;
class TFnReportDialogExForm;
class TFnReportDialogForm;
class TMemo;
class TPrintReportDialogForm;
class TShell;

// "Отчеты ФН": documents and reports of the fiscal drive, printed or
// shown as text, and the offline marking report for the ЦРПТ.
class TFnReportsPage final : public TPageFrame
{
public:
    explicit TFnReportsPage(TShell &shell);
    void ResetPage() override;

private:
    void FnReportsComboChange();
    void FnReportRequestButtonClick();
    void FnReportPrintButtonClick();
    void FnReportCopyButtonClick();
    void FormCrptReportButtonClick();
    void SaveCrptReportButtonClick();
    void OpenCrptReportsButtonClick();

    void RegistrationReport(bool print);
    void SettlementsReport(bool print);
    void RequestDocuments();
    void PrintDocument(bool copy);
    void XReport(bool print);
    // The drive's counters read in a short exchange of their own before a
    // dialog; none after a failure, which the memo shows.
    std::optional<TFNInfo> ReadFnCounters();
    // The drive's counters, then a number from the number dialog, whose title
    // names the counter; none after a failure or a cancel.
    std::optional<int> AskNumber(const QString &caption, const std::function<QString(const TFNInfo &)> &title,
                                 const QString &hint, int maximum, int maxLength);
    // The register's report file into the report folder; the memo says
    // where it is.

    TFnReportDialogForm &FnReportDialog();
    TFnReportDialogExForm &FnReportDialogEx();
    TPrintReportDialogForm &PrintReportDialog();

    TShell &FShell;
    QComboBox *FFnReportsCombo;
    TMemo *FFnReportMemo;
    QPushButton *FRequestButton;
    QPushButton *FPrintButton;
    QPushButton *FCopyButton;
    QList<QPushButton *> FCrptButtons;
    // The report formed last for the current register.
    QString FLastCrptReport;
    TFnReportDialogForm *FFnReportDialog = nullptr;
    TFnReportDialogExForm *FFnReportDialogEx = nullptr;
    TPrintReportDialogForm *FPrintReportDialog = nullptr;
};
