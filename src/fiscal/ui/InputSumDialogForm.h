#pragma once

#include "common/Currency.h"
#include "fiscal/ui/FiscalDialog.h"

class QCheckBox;
class QLabel;
class TSumCalcEdit;

// The sum of a cash-in or cash-out: only a sum greater than zero is taken.
class TInputSumDialogForm final : public TFiscalDialog
{
public:
    TInputSumDialogForm(TDialogService &dialogs, QWidget *parent);

    // Caption and title; the sum back at 0 and "Печатать чек" checked.
    void Prepare(const QString &caption, const QString &title);
    TCurrency Sum() const { return FSum; }
    bool PrintDoc() const;

protected:
    void showEvent(QShowEvent *event) override;
    void OkButtonClick() override;

private:
    void FocusSum();

    TDialogService &FDialogs;
    QLabel *FTittleLabel;
    TSumCalcEdit *FSumCalcEdit;
    QCheckBox *FPrintDocCB;
    TCurrency FSum;
};
