#include "fiscal/ui/FiscalPages.h"

#include "fiscal/ui/FnReportsPage.h"
#include "fiscal/ui/RegPage.h"
#include "fiscal/ui/ShiftPage.h"

QList<TPageFrame *> CreateFiscalPages(TShell &shell)
{
    return {new TRegPage(shell), new TShiftPage(shell), new TFnReportsPage(shell)};
}
