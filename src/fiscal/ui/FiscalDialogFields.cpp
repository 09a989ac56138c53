#include "fiscal/ui/FiscalDialogFields.h"

#include <QLabel>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

QSpinBox *NewNumberSpin(QWidget *parent, const QString &name)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setMinimumWidth(120);
    return spin;
}

QLabel *NewHintLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"HintLabel"_s);
    label->setStyleSheet(u"color: gray;"_s);
    return label;
}

void FocusNumber(QSpinBox *spin)
{
    spin->selectAll();
    spin->setFocus();
}
