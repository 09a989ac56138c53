#include "overview/ui/OverviewPages.h"

#include "overview/ui/OverviewPage.h"

QList<TPageFrame *> CreateOverviewPages(TShell &shell)
{
    return {new TOverviewPage(shell)};
}
