/*
 * Dialog that offers the report types from XReportTypes. Prepare changes only the caption and the
 * title, so the type chosen last stays selected. ReportCode turns the combo position into the
 * command's code.
 */
#include "fiscal/ui/PrintReportDialogForm.h"

#include "fiscal/FnReportRules.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TPrintReportDialogForm::TPrintReportDialogForm(QWidget *parent)
    : TFiscalDialog(u"PrintReportDialogForm"_s, parent), FTittleLabel(new QLabel(this)),
      FRepTypeCombo(new QComboBox(this))
{
    FTittleLabel->setObjectName(u"TittleLabel"_s);
    FTittleLabel->setBuddy(FRepTypeCombo);
    FRepTypeCombo->setObjectName(u"RepTypeCombo"_s);
    FRepTypeCombo->addItems(XReportTypes());
    FRepTypeCombo->setMinimumWidth(260);
    Fields()->addWidget(FTittleLabel);
    Fields()->addWidget(FRepTypeCombo);
}

void TPrintReportDialogForm::Prepare(const QString &caption, const QString &title)
{
    setWindowTitle(caption);
    FTittleLabel->setText(title);
}

int TPrintReportDialogForm::ReportCode() const
{
    // The codes start at 1: the first entry gives 1 and the second gives 2. An empty combo would
    // give 0.
    return FRepTypeCombo->currentIndex() + 1;
}
