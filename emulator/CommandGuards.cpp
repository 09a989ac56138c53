/*
 * Checks that fiscal commands run before they change anything. Each guard reads the register state
 * through the context; when the state does not fit, it records one refusal on the context and
 * returns false.
 */
#include "emulator/CommandGuards.h"

#include "emulator/CommandDispatcher.h"

bool TCommandGuards::FiscalMode(TCommandContext &context)
{
    const TFiscalDriveState &fn = context.State.FiscalDrive;
    if (fn.State == fnsFiscalMode && fn.IsRegistered())
        return true;
    // A drive still in the ready state only lacks registration, so it gets the not-registered
    // refusal; any other state gets the state-forbids refusal.
    context.Refuse(fn.State == fnsReady ? TRefusals::NotRegistered() : TRefusals::FnStateForbids());
    return false;
}

bool TCommandGuards::NoReceipt(TCommandContext &context)
{
    // Any status other than open or closed-but-unprinted passes.
    switch (context.State.Receipt.Status) {
    case rsOpen:
        context.Refuse(TRefusals::ReceiptOpen());
        return false;
    case rsClosedNotPrinted:
        context.Refuse(TRefusals::ReceiptNotPrinted());
        return false;
    default:
        return true;
    }
}

bool TCommandGuards::OpenShift(TCommandContext &context, bool expiredAllowed)
{
    if (!context.State.Shift.IsOpen) {
        context.Refuse(TRefusals::ShiftNotOpen());
        return false;
    }
    // Expiry is checked only for an open shift, so a closed shift is always reported as not open.
    if (!expiredAllowed && context.State.IsShiftExpired()) {
        context.Refuse(TRefusals::ShiftExpired());
        return false;
    }
    return true;
}

TCashierData TCommandGuards::Cashier(const TCommandContext &context)
{
    return {context.Text(u"cashierInfo.cashierName").trimmed(), context.Text(u"cashierInfo.cashierINN").trimmed()};
}
