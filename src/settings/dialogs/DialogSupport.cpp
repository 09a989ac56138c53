#include "settings/dialogs/DialogSupport.h"

#include <QWidget>

void CentreOver(QWidget *dialog, const QWidget *over)
{
    if (!over)
        return;
    dialog->adjustSize();
    const QRect area = over->frameGeometry();
    dialog->move(area.left() + area.width() / 2 - dialog->width() / 2,
                 area.top() + area.height() / 2 - dialog->height() / 2);
}
