#pragma once

#include "protocol/ConfigRecords.h"
#include "shell/OutcomeProbe.h"

// How a section write ended when its answer was lost: the section read
// back and compared with what was written.
namespace TConfigOutcome {

TOutcome Written(int section, const TConfigParams &written, const TConfigParams &readBack);
TOutcomeProbe WriteProbe(int section, const TConfigParams &written);

} // namespace TConfigOutcome
