/*
 * Lists the three fiscal pages, each with its caption, its place and a factory that builds the
 * page on the shell.
 */
#include "fiscal/ui/FiscalPages.h"

#include "fiscal/ui/FnReportsPage.h"
#include "fiscal/ui/RegPage.h"
#include "fiscal/ui/ShiftPage.h"

using namespace Qt::Literals::StringLiterals;

QList<TPageEntry> FiscalPageEntries()
{
    // The places 50, 60 and 80 order these pages among the entries of other page lists.
    return {{.Tag = ptReg,
             .Caption = u"Регистрация ККТ"_s,
             .Place = 50,
             .Create = [](TShell &shell) { return new TRegPage(shell); }},
            {.Tag = ptShift,
             .Caption = u"Кассовая смена"_s,
             .Place = 60,
             .Create = [](TShell &shell) { return new TShiftPage(shell); }},
            {.Tag = ptFnReports, .Caption = u"Отчеты ФН"_s, .Place = 80, .Create = [](TShell &shell) {
                 return new TFnReportsPage(shell);
             }}};
}
