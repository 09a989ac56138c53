#include "shell/ui/KktClock.h"

#include "common/DateTime.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "shell/ClockOutcome.h"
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
        shell.Services().Waiter->Pause(PauseBeforeSettingMs);
        if (!op.Open())
            return false;
        // The register's identity and clock judge a lost answer.
        if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); }))
            return false;
        const TStatusInfo before = op.Client().StatusInfo();
        const QDateTime sent = value();
        const TDateTime dateTime = TDateTime::FromQDateTime(sent);
        done = op.Run([dateTime](TQZFRZorv740Protocol &client) { return client.SetDateTime(dateTime, true); }, true,
                      TClockOutcome::ClockProbe(before, sent, shell.Services().Now));
    }
    if (done)
        dialogs.ShowMessage(u"Информация"_s, u"Дата/время успешно установлены"_s, miInformation);
    return done;
}
