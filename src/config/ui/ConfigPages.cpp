/*
 * Lists the navigation entries for the register's configuration: the parent "Параметры ККТ" page
 * and its six child pages. Each entry carries a tag, caption, place and a factory that creates the
 * page for a shell.
 */
#include "config/ui/ConfigPages.h"

#include "config/ui/HeadersPage.h"
#include "config/ui/NetPage.h"
#include "config/ui/OfdPage.h"
#include "config/ui/OptionsPage.h"
#include "config/ui/ParamsPage.h"
#include "config/ui/ProtPage.h"
#include "config/ui/UsersPage.h"
#include "shell/ui/PageFrame.h"

using namespace Qt::Literals::StringLiterals;

QList<TPageEntry> ConfigPageEntries()
{
    // The helper fills in ptParams as the Parent of each child page; the parent entry itself is
    // written out in full, without a Parent.
    const auto section = [](int tag, const QString &caption, int place, TPageFrame *(*create)(TShell &)) {
        return TPageEntry{.Tag = tag, .Caption = caption, .Place = place, .Parent = ptParams, .Create = create};
    };
    // The children take places 10 to 60 in steps of 10, in the order they are listed; the parent
    // sits at 120.
    return {
        {.Tag = ptParams,
         .Caption = u"Параметры ККТ"_s,
         .Place = 120,
         .Create = [](TShell &shell) -> TPageFrame * { return new TParamsPage(shell); }},
        section(ptParamsOptions, u"Опции"_s, 10, [](TShell &shell) -> TPageFrame * { return new TOptionsPage(shell); }),
        section(ptParamsHeaders, u"Параметры чека"_s, 20,
                [](TShell &shell) -> TPageFrame * { return new THeadersPage(shell); }),
        section(ptParamsUsers, u"Пользователи"_s, 30,
                [](TShell &shell) -> TPageFrame * { return new TUsersPage(shell); }),
        section(ptParamsNet, u"Сетевые интерфейсы"_s, 40,
                [](TShell &shell) -> TPageFrame * { return new TNetPage(shell); }),
        section(ptParamsProt, u"Сетевые протоколы"_s, 50,
                [](TShell &shell) -> TPageFrame * { return new TProtPage(shell); }),
        section(ptParamsOfd, u"Серверы"_s, 60, [](TShell &shell) -> TPageFrame * { return new TOfdPage(shell); })};
}
