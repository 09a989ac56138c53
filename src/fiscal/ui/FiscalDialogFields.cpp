/*
 * Gives the number dialogs of the reports page the same number field, grey hint line and focus
 * behaviour.
 */
#include "fiscal/ui/FiscalDialogFields.h"

#include "shell/ui/PageWidgets.h"

#include <QLabel>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

QSpinBox *NewNumberSpin(QWidget *parent, const QString &name)
{
    QSpinBox *spin = NewNumberField(name, 0, 99, parent); // the dialog sets the range it asks for
    spin->setMinimumWidth(120);
    return spin;
}

QLabel *NewHintLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"HintLabel"_s);
    // The placeholder colour role draws the hint in grey.
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

void FocusNumber(QSpinBox *spin)
{
    // The text is selected first, so typing replaces the whole number.
    spin->selectAll();
    spin->setFocus();
}
