/*
 * A one-number dialog: the page calls Prepare before each showing to set the caption, title, hint
 * and limits, and reads Number after OK.
 */
#include "fiscal/ui/FnReportDialogForm.h"

#include "fiscal/ui/FiscalDialogFields.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TFnReportDialogForm::TFnReportDialogForm(QWidget *parent)
    : TFiscalDialog(u"FnReportDialogForm"_s, parent), FTittleLabel(new QLabel(this)),
      FNumSpin(NewNumberSpin(this, u"NumSpin"_s)), FHintLabel(NewHintLabel(this))
{
    FTittleLabel->setObjectName(u"TittleLabel"_s);
    FTittleLabel->setBuddy(FNumSpin);
    FNumSpin->setToolTip(u"0 - текущий документ"_s);
    Fields()->addWidget(FTittleLabel);
    Fields()->addWidget(FNumSpin);
    Fields()->addWidget(FHintLabel);
}

void TFnReportDialogForm::Prepare(const QString &caption, const QString &title, const QString &hint, int maximum,
                                  int maxLength)
{
    setWindowTitle(caption);
    FTittleLabel->setText(title);
    FHintLabel->setText(hint);
    FNumSpin->setRange(0, maximum);
    // The spin's inner line edit limits how many characters can be typed, separately from the
    // numeric range.
    FNumSpin->findChild<QLineEdit *>()->setMaxLength(maxLength);
    // Set after setRange, so 0 lies within the new range.
    FNumSpin->setValue(0);
}

int TFnReportDialogForm::Number() const
{
    return FNumSpin->value();
}

void TFnReportDialogForm::showEvent(QShowEvent *event)
{
    TFiscalDialog::showEvent(event);
    // Selects the number on each showing, so typing replaces it.
    FocusNumber(FNumSpin);
}
