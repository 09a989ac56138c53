#pragma once

#include "fiscal/ui/FiscalDialog.h"

class QComboBox;
class QLabel;

// The type of the readings statement (X-report); the choice stays for the
// next showing.
class TPrintReportDialogForm final : public TFiscalDialog
{
public:
    explicit TPrintReportDialogForm(QWidget *parent);

    void Prepare(const QString &caption, const QString &title);
    // 1: the current shift from the drive, 2: the drive's registers.
    int ReportCode() const;

private:
    QLabel *FTittleLabel;
    QComboBox *FRepTypeCombo;
};
