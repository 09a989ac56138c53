/*
 * Registers the check page in the shell's page table at place 40, creating a THealthPage for the
 * shell when needed.
 */
#include "health/ui/HealthPages.h"

#include "health/ui/HealthPage.h"
#include "shell/ui/PageFrame.h"

using namespace Qt::Literals::StringLiterals;

QList<TPageEntry> HealthPageEntries()
{
    return {{.Tag = ptHealth, .Caption = u"Проверка ККТ"_s, .Place = 40, .Create = [](TShell &shell) {
                 return new THealthPage(shell);
             }}};
}
