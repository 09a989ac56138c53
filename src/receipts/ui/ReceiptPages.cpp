#include "receipts/ui/ReceiptPages.h"

#include "receipts/ui/ReceiptPage.h"

#include <QCoreApplication>
#include <QGuiApplication>

QList<TPageFrame *> CreateReceiptPages(TShell &shell)
{
    // The test run stays hidden unless Shift is held while the window is
    // made, or the program was started with "--test-receipts" (a desktop
    // launcher may not pass the key state).
    const bool showTestRun = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier) ||
                             QCoreApplication::arguments().contains(QStringLiteral("--test-receipts"));
    return {new TReceiptPage(shell, showTestRun)};
}
