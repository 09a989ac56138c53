#pragma once

#include "app/shell/PageFrame.h"

class QPushButton;
class TMemo;
class TShell;

// "Кассовая смена": the state of the current shift.
class TShiftPage final : public TPageFrame
{
public:
    explicit TShiftPage(TShell &shell);
    void ResetPage() override;

private:
    void ReadShiftStateButtonClick();

    TShell &FShell;
    TMemo *FShiftMemo;
    QPushButton *FReadShiftStateButton;
};
