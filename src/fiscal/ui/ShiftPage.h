#pragma once

#include "shell/ui/PageFrame.h"

class QPushButton;
class TInputSumDialogForm;
class TMemo;
class TShell;

// "Кассовая смена": the state of the current shift, opening and closing
// the shift, cash in and out.
class TShiftPage final : public TPageFrame
{
public:
    explicit TShiftPage(TShell &shell);
    void ResetPage() override;

private:
    void ReadShiftStateButtonClick();
    void OpenShiftButtonClick();
    void CloseShiftButtonClick();
    void BringMoneyButtonClick();
    void WithdrawMoneyButtonClick();

    // The shift's opening or closing report: printed, or shown as text.
    void ChangeShift(bool open);
    // Cash brought into or taken out of the drawer.
    void MoveCash(bool bring);
    TInputSumDialogForm &InputSumDialog();

    TShell &FShell;
    TMemo *FShiftMemo;
    QPushButton *FReadShiftStateButton;
    TInputSumDialogForm *FInputSumDialog = nullptr;
};
