#pragma once

#include "fiscal/ui/FiscalDialog.h"

class QComboBox;
class QLabel;
class QSpinBox;
class QWidget;

// "Запрос документа по номеру ФД": one document by its number (0: the last
// one) or a range of documents.
class TFnReportDialogExForm final : public TFiscalDialog
{
public:
    explicit TFnReportDialogExForm(QWidget *parent);

    // The number of the drive's last document, set before each showing.
    int FDCount = 0;

    // The documents asked for, first to last (first = last in the one
    // document mode).
    int First() const;
    int Last() const;
    bool RangeMode() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ModeComboChange();

    QComboBox *FModeCombo;
    QLabel *FTittleLabel;
    QSpinBox *FNumSpin;
    QWidget *FRangeBox;
    QSpinBox *FBeginNumSpin;
    QSpinBox *FEndNumSpin;
    QLabel *FHintLabel;
};
