/*
 * The shift page: a memo above a row of five buttons. Reading the state goes through ReadIntoMemo
 * with two lambdas, one that sends the status request and one that turns the status into memo text
 * and a factory number. Opening or closing a shift and moving cash each run inside a TOperation
 * that locks the navigation tree, is checked for a start and for cashier settings, opens a session
 * and hands the work to TShiftOperations. Memo output is written only after a step succeeds. The
 * sum dialog is created on first use and kept.
 */
#include "fiscal/ui/ShiftPage.h"

#include "fiscal/ShiftOperations.h"
#include "fiscal/SumEntry.h"
#include "fiscal/ui/InputSumDialogForm.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/InfoLayout.h"
#include "shell/DialogService.h"
#include "shell/ui/Memo.h"
#include "shell/ui/MemoRead.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// Members are initialised in declaration order, so the memo is added to the page before the
// constructor body adds the button row. Only the state button is kept as a member, because it
// belongs to that read's lock set.
TShiftPage::TShiftPage(TShell &shell)
    : TPageFrame(ptShift, u"Кассовая смена"_s), FShell(shell), FShiftMemo(AddPageMemo(this, u"ShiftMemo"_s)),
      FReadShiftStateButton(NewPageButton(u"ReadShiftStateButton"_s, u"Состояние текущей смены"_s))
{
    setObjectName(u"Page_Shift"_s);
    QPushButton *openShift = NewPageButton(u"OpenShiftButton"_s, u"Открыть смену"_s);
    QPushButton *closeShift = NewPageButton(u"CloseShiftButton"_s, u"Закрыть смену"_s);
    QPushButton *bringMoney = NewPageButton(u"BringMoneyButton"_s, u"Внесение суммы"_s);
    QPushButton *withdrawMoney = NewPageButton(u"WithdrawMoneyButton"_s, u"Снятие суммы"_s);
    AddButtonRow(this, {openShift, closeShift, bringMoney, withdrawMoney, FReadShiftStateButton});
    connect(FReadShiftStateButton, &QPushButton::clicked, this, [this] { ReadShiftStateButtonClick(); });
    connect(openShift, &QPushButton::clicked, this, [this] { OpenShiftButtonClick(); });
    connect(closeShift, &QPushButton::clicked, this, [this] { CloseShiftButtonClick(); });
    connect(bringMoney, &QPushButton::clicked, this, [this] { BringMoneyButtonClick(); });
    connect(withdrawMoney, &QPushButton::clicked, this, [this] { WithdrawMoneyButtonClick(); });
}

void TShiftPage::ResetPage()
{
    FShiftMemo->Clear();
}

void TShiftPage::ReadShiftStateButtonClick()
{
    // The navigation tree and the state button are locked while the read runs. The status request
    // keeps the session open so the second lambda can take the shift data and factory number from
    // the client.
    ReadIntoMemo(
        FShell, FShiftMemo, {FShell.NavTree(), FReadShiftStateButton},
        [](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); },
        [](TQZFRZorv740Protocol &client) {
            const TStatusInfo info = client.StatusInfo();
            return TMemoReadResult{TInfoLayout::ShiftInfo(info.ShiftInfo), info.KktNum};
        });
}

void TShiftPage::OpenShiftButtonClick()
{
    ChangeShift(true);
}

void TShiftPage::CloseShiftButtonClick()
{
    ChangeShift(false);
}

void TShiftPage::BringMoneyButtonClick()
{
    MoveCash(true);
}

void TShiftPage::WithdrawMoneyButtonClick()
{
    MoveCash(false);
}

void TShiftPage::ChangeShift(bool open)
{
    const QString action = open ? u"Открытие смены"_s : u"Закрытие смены"_s;
    TOperation op(FShell, {.Memo = FShiftMemo, .LockSet = {FShell.NavTree()}, .Heading = action + u" ..."_s,
                           .Activity = action});
    // Nothing is asked and no session is opened unless the operation started and the cashier
    // settings pass.
    if (!op.Started() || !FShell.CheckCashierSettings(FShiftMemo))
        return;
    // Yes and No both go ahead and differ only in Print, which is true only for Yes. Cancel clears
    // the memo and stops before a session is opened.
    const TDialogAnswer answer = FShell.Services().Dialogs->Ask(
        u"Подтверждение"_s, open ? u"Печатать отчет об открытии смены?"_s : u"Печатать отчет о закрытии смены?"_s,
        miQuestion, dbYesNoCancel);
    if (answer == daCancel) {
        FShiftMemo->Clear();
        return;
    }
    // The session is opened only after the answer, so no Open call is made while the question is
    // on screen.
    if (!op.Open())
        return;
    const TShiftOperations::TShiftResult result = TShiftOperations::ChangeShift(
        op.Session(), {.Open = open, .Cashier = {FShell.CashierName(), FShell.CashierInn()}, .Print = answer == daYes});
    // The factory number is shown whenever the status was read, even when the shift change itself
    // fails afterwards.
    if (result.StatusRead)
        FShell.ShowKktNum(result.Before.KktNum);
    // When an open is refused, the memo gets the number of the shift that was already open, taken
    // from the status read before the command.
    if (result.Refused && open)
        FShiftMemo->AddLines({QString(), u"Номер открытой смены :  "_s + QString::number(result.Before.ShiftInfo.Num)});
    if (!result.Done)
        return;
    // Close, the cleared memo and the result lines are reached only when result.Done is set.
    op.Close();
    FShiftMemo->Clear();
    FShiftMemo->AddLines({QString(), open ? u"Смена открыта"_s : u"Смена закрыта"_s, QString(),
                          u"Номер смены :  "_s + QString::number(result.ShiftNum)});
    if (!result.Document.isEmpty())
        FShiftMemo->AddLines({QString(), result.Document});
}

void TShiftPage::MoveCash(bool bring)
{
    const QString action = bring ? u"Внесение суммы"_s : u"Снятие суммы"_s;
    // The sum is entered before the operation is created, so the navigation tree stays unlocked
    // while the dialog is open.
    TInputSumDialogForm &dialog = InputSumDialog();
    dialog.Prepare(action, u"Введите сумму"_s);
    if (!dialog.Execute(*FShell.Services().Dialogs))
        return;
    const TCurrency sum = dialog.Sum();

    TOperation op(FShell, {.Memo = FShiftMemo, .LockSet = {FShell.NavTree()}, .Heading = action + u" ..."_s,
                           .Activity = action});
    // Each step runs only if the previous one succeeded. The common-info request supplies the
    // factory number shown before the cash command is sent.
    if (!op.Started() || !FShell.CheckCashierSettings(FShiftMemo) || !op.Open()
        || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
        return;
    FShell.ShowKktNum(op.Client().CommonInfo().KktNum);
    const TShiftOperations::TShiftResult result
        = TShiftOperations::MoveCash(op.Session(),
                                     {.Bring = bring,
                                      .Cashier = {FShell.CashierName(), FShell.CashierInn()},
                                      .Sum = sum,
                                      .Print = dialog.PrintDoc()});
    if (!result.Done)
        return;
    op.Close();
    FShiftMemo->Clear();
    FShiftMemo->AddLines({QString(), bring ? u"Сумма внесена"_s : u"Сумма снята"_s, QString(),
                          u"Сумма :  "_s + TSumEntry::MemoText(sum)});
    if (!result.Document.isEmpty())
        FShiftMemo->AddLines({QString(), result.Document});
}

TInputSumDialogForm &TShiftPage::InputSumDialog()
{
    // The dialog is created only on the first call and reused afterwards, so the same dialog
    // object serves both bringing and taking out cash.
    if (!FInputSumDialog)
        FInputSumDialog = new TInputSumDialogForm(*FShell.Services().Dialogs, FShell.Window());
    return *FInputSumDialog;
}
