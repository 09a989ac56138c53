/*
 * Sends the register's reset command through one TOperation and pauses once the command is
 * accepted.
 */
#include "shell/ui/KktRestart.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/Shell.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RestartWaitMs = 3000;

} // namespace

bool RestartKkt(TShell &shell)
{
    TOperation op(shell, {.Activity = u"Перезапуск ККТ"_s, .PauseFirst = false});
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.ResetKkt(0, TSessionEnd::Close); }))
        return false;
    // op is still alive during the pause, so the window stays locked until it ends.
    shell.Services().Waiter->Pause(RestartWaitMs);
    return true;
}
