/*
 * Pushes and pops the application's override cursor for the life of a scope.
 */
#include "common/widgets/Cursors.h"

#include <QApplication>

TBusyCursor::TBusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor()
{
    Restore();
}

void TBusyCursor::Restore()
{
    if (FActive)
        QApplication::restoreOverrideCursor();
    FActive = false;
}

TNormalCursor::TNormalCursor()
{
    // FDepth counts the levels popped, so the destructor pushes back the same number of wait
    // cursors.
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++FDepth;
    }
}

TNormalCursor::~TNormalCursor()
{
    for (int i = 0; i < FDepth; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
