/*
 * Lists the pages of this part with tag, caption, place and a factory that builds each one for a
 * shell.
 */
#include "service/ui/ServicePages.h"

#include "service/ui/FnServicePages.h"
#include "service/ui/OtherPage.h"
#include "service/ui/ServicePage.h"

using namespace Qt::Literals::StringLiterals;

QList<TPageEntry> ServicePageEntries()
{
    // The close-FN page has only a tag and a factory, with no caption or place of its own.
    return {{.Tag = ptFnService,
             .Caption = u"Сервис ФН"_s,
             .Place = 90,
             .Create = [](TShell &shell) { return new TFnServicePage(shell); }},
            {.Tag = ptService,
             .Caption = u"Сервис ККТ"_s,
             .Place = 100,
             .Create = [](TShell &shell) { return new TServicePage(shell); }},
            {.Tag = ptOther,
             .Caption = u"Прочее"_s,
             .Place = 110,
             .Create = [](TShell &shell) { return new TOtherPage(shell); }},
            // Reached from "Сервис ФН".
            {.Tag = ptCloseFn, .Create = [](TShell &shell) { return new TCloseFnPage(shell); }}};
}
