#pragma once

#include "shell/ui/Operation.h"
#include "shell/ui/PageFrame.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class TShell;

// "Прочее": print a line, sound the buzzer, open the cash drawer, restart
// the register.
class TOtherPage final : public TPageFrame
{
public:
    explicit TOtherPage(TShell &shell);

private:
    void PrintStringButtonClick();
    void BeepButtonClick();
    void OpenBoxButtonClick();
    void RestartKktButtonClick();
    // One command sent with the session closing itself; failures shown in
    // message boxes, nothing shown on success.
    void RunCommand(const QString &activity, const TCommand &command, int pauseMs = 0);

    TShell &FShell;
    QLineEdit *FPrintStringEdit;
    QSpinBox *FBeepPlayingTimeSpin;
    QSpinBox *FBeepSilenceTimeSpin;
    QSpinBox *FBeepRepeatCountSpin;
};
