/*
 * Two pages that read a block of data from the register into a memo: the general information and
 * the state. Each button hands ReadIntoMemo the shell, the memo, the navigation tree with the
 * page's button, a request that keeps the session open, and a step that formats the answer and
 * also returns the register's factory number. ResetPage empties the memo. On the information page,
 * a right-click on the memo opens the same register menu as the window's button.
 */
#include "app/pages/InfoPages.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "session/InfoLayout.h"
#include "shell/ui/Memo.h"
#include "shell/ui/MemoRead.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QMenu>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TInfoPage::TInfoPage(TShell &shell, QMenu *kktMenu)
    : TPageFrame(ptInfo, u"Общая информация о ККТ"_s), FShell(shell), FInfoMemo(AddPageMemo(this, u"InfoMemo"_s)),
      FReadInfoButton(NewPageButton(u"ReadInfoButton"_s, u"Прочитать из ККТ"_s))
{
    setObjectName(u"Page_Info"_s);
    AddButtonRow(this, {FReadInfoButton});
    connect(FReadInfoButton, &QPushButton::clicked, this, [this] { ReadInfoButtonClick(); });
    FInfoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FInfoMemo, &QWidget::customContextMenuRequested, this,
            [this, kktMenu](const QPoint &pos) { kktMenu->popup(FInfoMemo->viewport()->mapToGlobal(pos)); });
}

void TInfoPage::ResetPage()
{
    FInfoMemo->Clear();
}

void TInfoPage::ReadInfoButtonClick()
{
    // The session is kept open after the read, so a following command need not open it again.
    ReadIntoMemo(
        FShell, FInfoMemo, {FShell.NavTree(), FReadInfoButton},
        [](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); },
        [](TQZFRZorv740Protocol &client) {
            const TCommonInfo info = client.CommonInfo();
            return TMemoReadResult{TInfoLayout::CommonInfo(info), info.KktNum};
        });
}

TStatePage::TStatePage(TShell &shell)
    : TPageFrame(ptState, u"Состояние ККТ"_s), FShell(shell), FStateMemo(AddPageMemo(this, u"StateMemo"_s)),
      FReadStateButton(NewPageButton(u"ReadStateButton"_s, u"Прочитать из ККТ"_s))
{
    setObjectName(u"Page_State"_s);
    AddButtonRow(this, {FReadStateButton});
    connect(FReadStateButton, &QPushButton::clicked, this, [this] { ReadStateButtonClick(); });
}

void TStatePage::ResetPage()
{
    FStateMemo->Clear();
}

void TStatePage::ReadStateButtonClick()
{
    ReadIntoMemo(
        FShell, FStateMemo, {FShell.NavTree(), FReadStateButton},
        [](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); },
        [](TQZFRZorv740Protocol &client) {
            const TStatusInfo info = client.StatusInfo();
            return TMemoReadResult{TInfoLayout::StatusInfo(info), info.KktNum};
        });
}
