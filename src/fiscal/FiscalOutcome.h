#pragma once

#include "common/Currency.h"
#include "protocol/InfoRecords.h"
#include "protocol/RegistrationInfo.h"
#include "session/OutcomeProbe.h"

// How a shift, cash or registration command ended whose answer was lost,
// judged from what the register reports afterwards against what it
// reported before the command.
namespace TFiscalOutcome {

// Opening (open) or closing a shift; `before` is the shift read before.
TOutcome Shift(bool open, const TShiftInfo &before, const TShiftInfo &after);
// Cash brought in (bring) or taken out: the register books it in the
// shift's totals and makes no fiscal document for it.
TOutcome Cash(bool bring, TCurrency sum, const TShiftInfo &before, const TShiftInfo &after);
// A registration (registration) or re-registration: the drive's count of
// registrations and its current registration against the record sent.
TOutcome Registration(bool registration, int countBefore, const TFNInfo &after,
                      const TKKTRegistrationInfo &current, const TKKTRegistrationInfo &sent);

// The probes, given the status read before the command: the status read
// once more (for a registration, also the current registration when the
// count grew).
TOutcomeProbe ShiftProbe(bool open, const TStatusInfo &before);
TOutcomeProbe CashProbe(bool bring, TCurrency sum, const TStatusInfo &before);
TOutcomeProbe RegistrationProbe(bool registration, const TStatusInfo &before, const TKKTRegistrationInfo &sent);

} // namespace TFiscalOutcome
