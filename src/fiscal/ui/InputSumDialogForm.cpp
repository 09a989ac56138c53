/*
 * Dialog that asks for a sum and whether to print a receipt. Prepare resets the caption, the
 * title, the sum and the checkbox before each showing. On showing, the sum field gets the focus
 * with its text selected. OK stores the sum and closes the dialog only when TSumEntry::Accepted
 * returns a value.
 */
#include "fiscal/ui/InputSumDialogForm.h"

#include "fiscal/SumEntry.h"
#include "fiscal/ui/SumCalcEdit.h"
#include "shell/DialogService.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TInputSumDialogForm::TInputSumDialogForm(TDialogService &dialogs, QWidget *parent)
    : TFiscalDialog(u"InputSumDialogForm"_s, parent), FDialogs(dialogs), FTittleLabel(new QLabel(this)),
      FSumCalcEdit(new TSumCalcEdit(this)), FPrintDocCB(new QCheckBox(u"Печатать чек"_s, this))
{
    FTittleLabel->setObjectName(u"TittleLabel"_s);
    FTittleLabel->setBuddy(FSumCalcEdit);
    FSumCalcEdit->setObjectName(u"SumCalcEdit"_s);
    FSumCalcEdit->setMinimumWidth(240);
    FPrintDocCB->setObjectName(u"PrintDocCB"_s);
    FPrintDocCB->setChecked(true);
    Fields()->addWidget(FTittleLabel);
    Fields()->addWidget(FSumCalcEdit);
    Fields()->addSpacing(4);
    Fields()->addWidget(FPrintDocCB);
}

void TInputSumDialogForm::Prepare(const QString &caption, const QString &title)
{
    setWindowTitle(caption);
    FTittleLabel->setText(title);
    // Both the field and FSum go back to zero, so that a cancelled showing cannot hand over the
    // previous sum.
    FSumCalcEdit->SetValue(TCurrency());
    FPrintDocCB->setChecked(true);
    FSum = TCurrency();
}

bool TInputSumDialogForm::PrintDoc() const
{
    return FPrintDocCB->isChecked();
}

void TInputSumDialogForm::showEvent(QShowEvent *event)
{
    // The focus is set after the base class shows the dialog, so the selection applies to the
    // visible field.
    TFiscalDialog::showEvent(event);
    FocusSum();
}

void TInputSumDialogForm::FocusSum()
{
    FSumCalcEdit->selectAll();
    FSumCalcEdit->setFocus();
}

void TInputSumDialogForm::OkButtonClick()
{
    const std::optional<TCurrency> sum = TSumEntry::Accepted(FSumCalcEdit->text());
    // When the entry is rejected, a message is shown and the field is focused again with its text
    // selected; the dialog stays open.
    if (!sum) {
        FDialogs.ShowMessage(u"Информация"_s, u"Введите сумму"_s, miError);
        FocusSum();
        return;
    }
    FSum = *sum;
    accept();
}
