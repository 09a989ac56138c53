#pragma once

class TShell;

// Restarts the current register (configuration and service pages). Errors
// are shown in message boxes; after the register has taken the command the
// program waits 3 s for it to go down. True when the restart was accepted.
bool RestartKkt(TShell &shell);
