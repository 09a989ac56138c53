#include "fiscal/ui/ShiftPage.h"

#include "app/logic/InfoLayout.h"
#include "app/shell/Memo.h"
#include "app/shell/MemoRead.h"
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
    ReadIntoMemo(FShell, FShiftMemo, {}, [](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); },
                 [](TQZFRZorv740Protocol &client) {
                     const TStatusInfo info = client.StatusInfo();
                     return TMemoReadResult{TInfoLayout::ShiftInfo(info.ShiftInfo), info.KktNum};
                 });
}
