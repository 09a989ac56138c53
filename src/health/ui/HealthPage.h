#pragma once

#include "health/HealthReport.h"
#include "shell/ui/PageFrame.h"

class QLabel;
class QPushButton;
class THealthTable;
class TShell;

// "Проверка ККТ": one button reads what the checks need (the register also
// tests its ОФД and ОИСМ), the findings fill a table, the register's clock
// can be set from the computer's, and the result is saved as a PDF and a
// text report in the report folder.
class THealthPage final : public TPageFrame
{
public:
    explicit THealthPage(TShell &shell);
    void ResetPage() override;

    const QList<THealthFinding> &Findings() const;

private:
    void HealthCheckButtonClick();
    void HealthSetClockButtonClick();
    void HealthSaveReportButtonClick();
    void Show(const QList<THealthFinding> &findings, const THealthReportHead &head);
    THealthReportHead Head(const THealthReading &reading) const;

    TShell &FShell;
    QLabel *FSummaryLabel;
    THealthTable *FTable;
    QPushButton *FCheckButton;
    QPushButton *FSetClockButton;
    QPushButton *FSaveReportButton;
    THealthReportHead FHead; // of the findings shown
};
