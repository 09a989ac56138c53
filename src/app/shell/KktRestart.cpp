/*
 * Runs the register restart as one TOperation and, only after the command succeeded, pauses
 * RestartWaitMs (3000 ms) through the shared waiter before returning true. Any failure to open or
 * run returns false at once, without the pause.
 */
#include "app/shell/KktRestart.h"

#include "app/logic/UiWaiter.h"
#include "app/shell/Operation.h"
#include "app/shell/Shell.h"
#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int RestartWaitMs = 3000;

} // namespace

bool RestartKkt(TShell &shell)
{
    // The memo is null, so failures go to message boxes. LockSet is empty, so nothing is locked,
    // and PauseFirst is false, so the register is contacted without the short initial pause.
    TOperation op(shell, {nullptr, {}, QString(), u"Перезапуск ККТ"_s, false});
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.ResetKkt(0, true); }))
        return false;
    shell.Services().Waiter->Pause(RestartWaitMs);
    return true;
}
