#include "settings/dialogs/DialogSupport.h"

#include <QLayout>
#include <QWidget>

namespace {

// What a title bar takes beside the title: the icon and the buttons.
constexpr int TitleBarRoom = 120;

// A row of no height in the dialog's layout holding the title's width, so
// that a layout of fixed size keeps the room as well.
void KeepTitleWhole(QWidget *dialog)
{
    if (!dialog->layout())
        return;
    auto *room = dialog->findChild<QWidget *>(QStringLiteral("TitleRoom"), Qt::FindDirectChildrenOnly);
    if (!room) {
        room = new QWidget(dialog);
        room->setObjectName(QStringLiteral("TitleRoom"));
        room->setFixedHeight(0);
        dialog->layout()->addWidget(room);
    }
    QFont titleFont = dialog->font();
    titleFont.setBold(true);
    room->setMinimumWidth(QFontMetrics(titleFont).horizontalAdvance(dialog->windowTitle()) + TitleBarRoom);
}

} // namespace

void CentreOver(QWidget *dialog, const QWidget *over)
{
    KeepTitleWhole(dialog);
    if (!over)
        return;
    dialog->adjustSize();
    const QRect area = over->frameGeometry();
    dialog->move(area.left() + area.width() / 2 - dialog->width() / 2,
                 area.top() + area.height() / 2 - dialog->height() / 2);
}
