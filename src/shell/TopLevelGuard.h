#pragma once

#include <functional>

class TDialogService;

// Runs an event handler of the program. An exception that no handler caught
// ends here: its text is shown in a message box, the event counts as not
// handled, and the program goes on running.
bool RunGuarded(TDialogService &dialogs, const std::function<bool()> &handler);
