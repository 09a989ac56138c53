#pragma once

class TCommandDispatcher;
struct TRegisterState;

// Maintenance: "ResetKkt", "ResetDbgFn", "WiFiProg", "CheckConnect", the
// TSPIOT key-exchange pass-through, and the printer, drawer and buzzer
// ("Print", "OpenBox", "Beep", "PrintEgaisSlip").
class TServiceCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);

    // What a restart does to the state: the configuration files take effect,
    // the data operator gets the waiting documents, an undecided marking
    // check is dropped; mode 2 installs a firmware image written to
    // "/ext/bin/740RU300.bin".
    static void Restart(TRegisterState &state, int mode);
    // The debug fiscal drive back to "ready for fiscalisation", with no
    // documents, registrations or shifts.
    static void ResetDebugFn(TRegisterState &state);
};
