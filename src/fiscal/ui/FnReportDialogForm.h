#pragma once

#include "fiscal/ui/FiscalDialog.h"

class QLabel;
class QSpinBox;

// A registration or fiscal document number, 0 standing for the current
// registration or the last document.
class TFnReportDialogForm final : public TFiscalDialog
{
public:
    explicit TFnReportDialogForm(QWidget *parent);

    // Caption, title and hint, the number's range 0..maximum and length,
    // the number back at 0.
    void Prepare(const QString &caption, const QString &title, const QString &hint, int maximum, int maxLength);
    int Number() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *FTittleLabel;
    QSpinBox *FNumSpin;
    QLabel *FHintLabel;
};
