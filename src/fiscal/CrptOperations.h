#pragma once

#include "protocol/InfoRecords.h"

#include <QString>

class TCrptReportFolder;
class TRegisterSession;

// The offline marking report's operations, one for the window and the
// command-line tool, on an opened session; a failure stays in the session.
namespace TCrptOperations {

// Reads the drive's state and the current registration; refused (in the
// session) unless the register can form a report now. fn: the drive read.
bool CheckPossible(TRegisterSession &session, TFNInfo &fn);

struct TSaved
{
    bool Done = false;
    QString Path = {};      // where the report is now
    QString FinalPath = {}; // where it belongs
    bool Renamed = false;   // false: it stays under the download name
};

// Forms the report (accept: the drive then extinguishes the notifications
// reported) and downloads it into the prepared folder under the name it
// gives itself. The register's file is removed only once the copy here is
// complete.
TSaved FormAndSave(TRegisterSession &session, const TCrptReportFolder &folder, bool accept);

} // namespace TCrptOperations
