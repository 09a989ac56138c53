#pragma once

#include "protocol/ConfigRecords.h"
#include "shell/OutcomeProbe.h"

// How a section write ended when its answer was lost: the section read
// back and compared with what was written.
namespace TConfigOutcome {

TOutcome Written(int section, const TConfigParams &written, const TConfigParams &readBack);
TOutcomeProbe WriteProbe(int section, const TConfigParams &written);

// A section written as a whole file (a configuration imported from a
// file): the file read back must hold every member written with the value
// written, members the program does not know included.
TOutcome FileWritten(const QByteArray &written, const QByteArray &readBack);
TOutcomeProbe FileWriteProbe(int section, const QByteArray &written);

} // namespace TConfigOutcome
