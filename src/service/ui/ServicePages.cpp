#include "service/ui/ServicePages.h"

#include "service/ui/FnServicePages.h"
#include "service/ui/OtherPage.h"
#include "service/ui/ServicePage.h"

QList<TPageFrame *> CreateServicePages(TShell &shell)
{
    return {new TFnServicePage(shell), new TServicePage(shell), new TOtherPage(shell), new TCloseFnPage(shell)};
}
