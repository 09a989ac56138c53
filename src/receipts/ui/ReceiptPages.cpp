#include "receipts/ui/ReceiptPages.h"

#include "receipts/ui/ReceiptPage.h"
#include "shell/ui/PageFrame.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

QList<TPageEntry> ReceiptPageEntries()
{
    return {{.Tag = ptReceipt, .Caption = u"Кассовый чек"_s, .Place = 70, .Create = [](TShell &shell) {
                 // The test run stays hidden unless Shift is held while the
                 // window is made, or the program was started with
                 // "--test-receipts" (a desktop launcher may not pass the key
                 // state).
                 const bool showTestRun = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier)
                     || QCoreApplication::arguments().contains(u"--test-receipts"_s);
                 return new TReceiptPage(shell, showTestRun);
             }}};
}
