#include "receipts/ui/ReceiptPage.h"

#include "app/shell/Memo.h"
#include "app/shell/PageWidgets.h"

using namespace Qt::Literals::StringLiterals;

TReceiptPage::TReceiptPage(TShell &shell)
    : TPageFrame(ptReceipt, u"Кассовый чек"_s), FShell(shell), FReceiptMemo(AddPageMemo(this, u"ReceiptMemo"_s))
{
    setObjectName(u"Page_Receipt"_s);
}
