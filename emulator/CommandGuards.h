#pragma once

#include "emulator/FiscalDocuments.h"

struct TCommandContext;

// The state checks fiscal commands share. Each refuses on the context and
// returns false when the register is not in the state asked for.
class TCommandGuards
{
public:
    // A registered drive in fiscal mode.
    static bool FiscalMode(TCommandContext &context);
    // No receipt open and none waiting to be printed.
    static bool NoReceipt(TCommandContext &context);
    // An open shift, not older than 24 hours unless the command closes it.
    static bool OpenShift(TCommandContext &context, bool expiredAllowed = false);
    static TCashierData Cashier(const TCommandContext &context);
};
