#include "fiscal/ui/ShiftPage.h"

#include "app/logic/InfoLayout.h"
#include "app/shell/Memo.h"
#include "app/shell/Operation.h"
#include "app/shell/PageWidgets.h"
#include "app/shell/Shell.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TShiftPage::TShiftPage(TShell &shell)
    : TPageFrame(ptShift, u"Кассовая смена"_s), FShell(shell), FShiftMemo(AddPageMemo(this, u"ShiftMemo"_s)),
      FReadShiftStateButton(NewPageButton(u"ReadShiftStateButton"_s, u"Состояние текущей смены"_s))
{
    setObjectName(u"Page_Shift"_s);
    AddButtonRow(this, {FReadShiftStateButton});
    connect(FReadShiftStateButton, &QPushButton::clicked, this, [this] { ReadShiftStateButtonClick(); });
}

void TShiftPage::ResetPage()
{
    FShiftMemo->Clear();
}

void TShiftPage::ReadShiftStateButtonClick()
{
    TOperation op(FShell, {FShiftMemo, {}, u"Чтение ..."_s, u"Чтение данных"_s});
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); }))
        return;
    op.Close();
    const TStatusInfo info = op.Client().StatusInfo();
    FShiftMemo->Clear();
    FShiftMemo->AddLine(QString());
    FShiftMemo->AddLines(TInfoLayout::ShiftInfo(info.ShiftInfo));
    FShell.ShowKktNum(info.KktNum);
}
