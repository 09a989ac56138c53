#include "fiscal/ui/FnReportsPage.h"

#include "app/shell/Memo.h"
#include "app/shell/PageWidgets.h"

using namespace Qt::Literals::StringLiterals;

TFnReportsPage::TFnReportsPage(TShell &shell)
    : TPageFrame(ptFnReports, u"Отчеты ФН"_s), FShell(shell), FFnReportMemo(AddPageMemo(this, u"FnReportMemo"_s))
{
    setObjectName(u"Page_FnReports"_s);
}

void TFnReportsPage::ResetPage()
{
    FFnReportMemo->Clear();
}
