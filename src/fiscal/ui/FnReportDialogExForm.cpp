/*
 * A dialog that asks for one fiscal document number or a range of them. A combo picks the mode and
 * shows either a single spin with its title or a box holding a begin spin and an end spin. On each
 * showing, the limits, title, value and read-only state come from FdDialogFields(FDCount), and the
 * hint comes from FdDialogHint. FDCount must therefore be set before the dialog is shown. First
 * and Last then read the spins of the current mode.
 */
#include "fiscal/ui/FnReportDialogExForm.h"

#include "common/widgets/FieldLabels.h"
#include "fiscal/FnReportRules.h"
#include "fiscal/ui/FiscalDialogFields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFnReportDialogExForm::TFnReportDialogExForm(QWidget *parent)
    : TFiscalDialog(u"FnReportDialogExForm"_s, parent), FModeCombo(new QComboBox(this)),
      FTittleLabel(new QLabel(this)), FNumSpin(NewNumberSpin(this, u"NumSpin"_s)), FRangeBox(new QWidget(this)),
      FBeginNumSpin(NewNumberSpin(FRangeBox, u"BeginNumSpin"_s)),
      FEndNumSpin(NewNumberSpin(FRangeBox, u"EndNumSpin"_s)), FHintLabel(NewHintLabel(this))
{
    setWindowTitle(u"Запрос документа по номеру ФД"_s);
    FModeCombo->setObjectName(u"ModeCombo"_s);
    FModeCombo->addItems({u"Один документ"_s, u"Несколько документов"_s});
    FTittleLabel->setObjectName(u"TittleLabel"_s);
    FTittleLabel->setBuddy(FNumSpin);
    FNumSpin->setToolTip(u"0 - текущий документ"_s);
    // Each change of mode swaps the visible fields and refreshes the hint for the new mode.
    connect(FModeCombo, &QComboBox::currentIndexChanged, this, &TFnReportDialogExForm::ModeComboChange);

    auto *mode = new QHBoxLayout;
    mode->addWidget(NewFieldLabel(u"Запросить"_s, FModeCombo, this));
    mode->addWidget(FModeCombo, 1);
    auto *range = new QGridLayout(FRangeBox);
    range->setContentsMargins(0, 0, 0, 0);
    range->addWidget(NewFieldLabel(u"С номера"_s, FBeginNumSpin, FRangeBox), 0, 0);
    range->addWidget(NewFieldLabel(u"по номер"_s, FEndNumSpin, FRangeBox), 0, 1);
    range->addWidget(FBeginNumSpin, 1, 0);
    range->addWidget(FEndNumSpin, 1, 1);
    Fields()->addLayout(mode);
    Fields()->addSpacing(6);
    Fields()->addWidget(FTittleLabel);
    Fields()->addWidget(FNumSpin);
    Fields()->addWidget(FRangeBox);
    Fields()->addWidget(FHintLabel);
}

int TFnReportDialogExForm::First() const
{
    // In the one-document mode, First and Last both return the single number.
    return RangeMode() ? FBeginNumSpin->value() : FNumSpin->value();
}

int TFnReportDialogExForm::Last() const
{
    return RangeMode() ? FEndNumSpin->value() : FNumSpin->value();
}

bool TFnReportDialogExForm::RangeMode() const
{
    // Index 1 is "Несколько документов", the range mode.
    return FModeCombo->currentIndex() == 1;
}

void TFnReportDialogExForm::showEvent(QShowEvent *event)
{
    TFiscalDialog::showEvent(event);
    // The dialog is reused and keeps the mode chosen last time, so visibility and hint are synced
    // to it before the fields are filled.
    ModeComboChange();
    const TFdDialogFields fields = FdDialogFields(FDCount);
    FTittleLabel->setText(fields.Title);
    FNumSpin->setRange(0, fields.Maximum);
    // The value is set after the range, so it lies within the range just set.
    FNumSpin->setValue(fields.Value);
    for (QSpinBox *spin : {FBeginNumSpin, FEndNumSpin}) {
        spin->setRange(fields.RangeMinimum, fields.Maximum);
        // Both range ends start at the range minimum.
        spin->setValue(fields.RangeMinimum);
    }
    for (QSpinBox *spin : {FNumSpin, FBeginNumSpin, FEndNumSpin})
        spin->setReadOnly(fields.ReadOnly);
    // Focus comes last, after every value is set, so the selected text is the final value.
    FocusNumber(RangeMode() ? FBeginNumSpin : FNumSpin);
}

void TFnReportDialogExForm::ModeComboChange()
{
    const bool range = RangeMode();
    FTittleLabel->setVisible(!range);
    FNumSpin->setVisible(!range);
    FRangeBox->setVisible(range);
    FHintLabel->setText(FdDialogHint(FModeCombo->currentIndex(), FDCount));
}
