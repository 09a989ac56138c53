/*
 * Ties a label to its field and names a control after its group.
 */
#include "common/widgets/FieldLabels.h"

#include <QLabel>

QLabel *NewFieldLabel(const QString &caption, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(field);
    return label;
}

void NameInGroup(QWidget *control, const QString &group, const QString &caption)
{
    // Only the group is trimmed: " Address " and "City" give "Address: City".
    control->setAccessibleName(group.trimmed() + QStringLiteral(": ") + caption);
}
