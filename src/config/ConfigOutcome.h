#pragma once

#include "protocol/ConfigRecords.h"
#include "session/OutcomeProbe.h"

// How a section write ended when its answer was lost: the section read
// back and compared with what was written and with what it held before.
namespace TConfigOutcome {

TOutcome Written(int section, const TConfigParams &before, const TConfigParams &written,
                 const TConfigParams &readBack);
// kktNum: the register's factory number read before the write; before: the
// section as read before it.
TOutcomeProbe WriteProbe(const QString &kktNum, int section, const TConfigParams &before,
                         const TConfigParams &written);

// A section written as a whole file (a configuration imported from a
// file): done when the file read back holds every member written with the
// value written, members the program does not know included; not done when
// it is the file as it was before.
TOutcome FileWritten(const QByteArray &before, const QByteArray &written, const QByteArray &readBack);
TOutcomeProbe FileWriteProbe(const QString &kktNum, int section, const QByteArray &before, const QByteArray &written);

} // namespace TConfigOutcome
