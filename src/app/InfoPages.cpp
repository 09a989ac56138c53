/*
 * The register information pages: each button handler runs one read through a TOperation, then
 * clears its memo, leaves an empty first line, fills it with the TInfoLayout text of the result
 * and passes the reported factory number to ShowKktNum, which updates the status bar and every
 * page.
 */
#include "app/MainForm.h"

#include "app/logic/InfoLayout.h"
#include "app/shell/Memo.h"
#include "app/shell/Operation.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <QPushButton>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

void TMainForm::ShowCommonInfo(TMemo *memo, const TCommonInfo &info)
{
    memo->AddLines(TInfoLayout::CommonInfo(info));
}

void TMainForm::ShowShiftInfo(TMemo *memo, const TShiftInfo &info)
{
    memo->AddLines(TInfoLayout::ShiftInfo(info));
}

void TMainForm::ReadInfoButtonClick()
{
    TOperation op(*this, {FInfoMemo, {FTreeView, FReadInfoButton}, u"Чтение ..."_s, u"Чтение данных"_s});
    // Run is reached only when Open succeeded; on either failure the handler returns before
    // touching the memo or the shown number.
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(false); }))
        return;
    // Closed before the client's data is read and shown.
    op.Close();
    const TCommonInfo info = op.Client().CommonInfo();
    FInfoMemo->Clear();
    FInfoMemo->AddLine(QString());
    ShowCommonInfo(FInfoMemo, info);
    ShowKktNum(info.KktNum);
}

void TMainForm::ReadStateButtonClick()
{
    TOperation op(*this, {FStateMemo, {FTreeView, FReadStateButton}, u"Чтение ..."_s, u"Чтение данных"_s});
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); }))
        return;
    op.Close();
    const TStatusInfo info = op.Client().StatusInfo();
    FStateMemo->Clear();
    FStateMemo->AddLine(QString());
    FStateMemo->AddLines(TInfoLayout::StatusInfo(info));
    ShowKktNum(info.KktNum);
}

void TMainForm::ReadShiftStateButtonClick()
{
    // This read lists no widgets in the second field, where the other two reads give the tree and
    // their own button.
    TOperation op(*this, {FShiftMemo, {}, u"Чтение ..."_s, u"Чтение данных"_s});
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); }))
        return;
    op.Close();
    const TStatusInfo info = op.Client().StatusInfo();
    FShiftMemo->Clear();
    FShiftMemo->AddLine(QString());
    // The same GetStatusInfo read as the state page, but only its shift part is laid out here.
    ShowShiftInfo(FShiftMemo, info.ShiftInfo);
    ShowKktNum(info.KktNum);
}
