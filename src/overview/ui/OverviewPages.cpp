/*
 * Lists the register overview page for the shell at place 10; its factory builds the page from the
 * shell.
 */
#include "overview/ui/OverviewPages.h"

#include "overview/ui/OverviewPage.h"
#include "shell/ui/PageFrame.h"

using namespace Qt::Literals::StringLiterals;

QList<TPageEntry> OverviewPageEntries()
{
    return {{.Tag = ptOverview, .Caption = u"Обзор касс"_s, .Place = 10, .Create = [](TShell &shell) {
                 return new TOverviewPage(shell);
             }}};
}
