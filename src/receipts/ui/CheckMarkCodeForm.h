#pragma once

#include "protocol/MarkingRecords.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TShell;

// "Проверка марки": the marking code to check with its planned status,
// measure unit, quantity and fractional part. Typed, pasted or scanned.
class TCheckMarkCodeForm final : public QDialog
{
public:
    explicit TCheckMarkCodeForm(TShell &shell);

    // Before every showing: lists filled afresh, status 1, code emptied,
    // quantity and fraction 1, the code field focused.
    void Prepare();
    // A scanned code replaces the whole code field; group separators are
    // shown as "<0x1D>".
    void TakeScannedCode(const QString &code);
    TMarkingCodeInfo MarkingCodeInfo() const;

    void PlannedStatusComboChange();
    void MeasureUnitComboChange();
    void OkButtonClick();

    QPlainTextEdit *MarkCodeMemo() const { return FMarkCodeMemo; }
    QComboBox *PlannedStatusCombo() const { return FPlannedStatusCombo; }
    QComboBox *MeasureUnitCombo() const { return FMeasureUnitCombo; }
    QDoubleSpinBox *QtyCalcEdit() const { return FQtyCalcEdit; }
    QSpinBox *NumeratorSpin() const { return FNumeratorSpin; }
    QSpinBox *DenominatorSpin() const { return FDenominatorSpin; }
    QPushButton *OkButton() const { return FOkButton; }

protected:
    // Enter never makes a new line in the code: it moves the focus to OK,
    // and on OK it presses it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLayout();
    void FillLists();
    int PlannedStatus() const;
    int MeasureUnit() const;

    TShell &FShell;
    QPlainTextEdit *FMarkCodeMemo;
    QComboBox *FPlannedStatusCombo;
    QSpinBox *FProcessingModeSpin;
    QComboBox *FMeasureUnitCombo;
    QDoubleSpinBox *FQtyCalcEdit;
    QSpinBox *FNumeratorSpin;
    QSpinBox *FDenominatorSpin;
    QPushButton *FOkButton;
    QPushButton *FCancelButton;
};
