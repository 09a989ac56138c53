#include "health/ui/HealthPages.h"

#include "health/ui/HealthPage.h"

QList<TPageFrame *> CreateHealthPages(TShell &shell)
{
    return {new THealthPage(shell)};
}
