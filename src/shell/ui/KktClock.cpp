/*
 * Asks for confirmation, then opens a register session through a TOperation and sets the register
 * clock. Success is reported only after the operation's scope has ended.
 */
#include "shell/ui/KktClock.h"

#include "session/ClockOutcome.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/Shell.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int PauseBeforeSettingMs = 100;

} // namespace

bool SetKktClock(TShell &shell, const std::function<QDateTime()> &value)
{
    TDialogService &dialogs = *shell.Services().Dialogs;
    if (dialogs.Ask(u"Подтверждение"_s, u"Выполнить установку даты/времени в ККТ ?"_s, miQuestion, dbOkCancel) != daOk)
        return false;
    bool done = false;
    {
        TOperation op(shell, {.Activity = u"Установка даты/времени"_s, .PauseFirst = false});
        // PauseFirst is false, so this shorter explicit pause replaces the operation's own pause.
        shell.Services().Waiter->Pause(PauseBeforeSettingMs);
        if (!op.Open())
            return false;
        // The register ends the session with the command.
        done = SetRegisterClock(op.Session(), value, shell.Services().Now, TSessionEnd::Close).Done;
    }
    if (done)
        dialogs.ShowMessage(u"Информация"_s, u"Дата/время успешно установлены"_s, miInformation);
    return done;
}
