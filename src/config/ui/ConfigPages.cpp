#include "config/ui/ConfigPages.h"

#include "config/ui/HeadersPage.h"
#include "config/ui/NetPage.h"
#include "config/ui/OfdPage.h"
#include "config/ui/OptionsPage.h"
#include "config/ui/ParamsPage.h"
#include "config/ui/ProtPage.h"
#include "config/ui/UsersPage.h"

QList<TPageFrame *> CreateConfigPages(TShell &shell)
{
    return {new TParamsPage(shell),
            new TOptionsPage(shell),
            new THeadersPage(shell),
            new TUsersPage(shell),
            new TNetPage(shell),
            new TProtPage(shell),
            new TOfdPage(shell)};
}
