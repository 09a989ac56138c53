#include "receipts/ui/ReceiptPages.h"

#include "receipts/ui/ReceiptPage.h"

QList<TPageFrame *> CreateReceiptPages(TShell &shell)
{
    return {new TReceiptPage(shell)};
}
