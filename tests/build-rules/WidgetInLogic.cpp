// Must not compile: logic libraries may not reach the widget layer.
#include <QtWidgets/QWidget>

void UsesAWidget(QWidget *widget)
{
    widget->show();
}
