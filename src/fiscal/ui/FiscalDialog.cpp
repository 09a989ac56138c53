/*
 * Builds the shared frame of the small fiscal dialogs: a field layout for the subclass to fill,
 * then a right-aligned OK and Cancel row, with the dialog sized to its contents.
 */
#include "fiscal/ui/FiscalDialog.h"

#include "settings/dialogs/DialogSupport.h"
#include "shell/DialogService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// FFields has no parent until addLayout below takes it into the dialog's layout.
TFiscalDialog::TFiscalDialog(const QString &name, QWidget *parent) : QDialog(parent), FFields(new QVBoxLayout)
{
    setObjectName(name);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *okButton = new QPushButton(u"OK"_s, this);
    okButton->setObjectName(u"OkButton"_s);
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(u"Отмена"_s, this);
    cancelButton->setObjectName(u"CancelButton"_s);
    // Cancel is not auto-default, so Enter goes to OK.
    cancelButton->setAutoDefault(false);
    // The lambda calls the virtual OkButtonClick, so a subclass's override runs instead of a plain
    // accept.
    connect(okButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(FFields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // A fixed size makes the dialog follow its fields as they are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TFiscalDialog::Execute(TDialogService &dialogs)
{
    CentreOver(this, parentWidget());
    return dialogs.ExecDialog(*this);
}
