#pragma once

#include "shell/ui/PageFrame.h"

class QMenu;
class QPushButton;
class TMemo;
class TShell;

// "Информация о ККТ": the register's identity, read on request. A right
// click on the text opens the register menu.
class TInfoPage final : public TPageFrame
{
public:
    TInfoPage(TShell &shell, QMenu *kktMenu);
    void ResetPage() override;

private:
    void ReadInfoButtonClick();

    TShell &FShell;
    TMemo *FInfoMemo;
    QPushButton *FReadInfoButton;
};

// "Состояние ККТ": the register's state, read on request.
class TStatePage final : public TPageFrame
{
public:
    explicit TStatePage(TShell &shell);
    void ResetPage() override;

private:
    void ReadStateButtonClick();

    TShell &FShell;
    TMemo *FStateMemo;
    QPushButton *FReadStateButton;
};
