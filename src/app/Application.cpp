#include "app/Application.h"

#include "app/logic/TopLevelGuard.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    if (!FDialogs)
        return QApplication::notify(receiver, event);
    return RunGuarded(*FDialogs, [&] { return QApplication::notify(receiver, event); });
}
