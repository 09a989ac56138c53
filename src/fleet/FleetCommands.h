#pragma once

#include "common/ByName.h"
#include "fleet/FleetRunner.h"
#include "health/HealthLimits.h"
#include "protocol/CashierRecords.h"

#include <QDateTime>
#include <QString>

#include <functional>

// What every command that reads or changes a register needs besides the
// register: this computer's clock and name, the cashier, the thresholds.
struct TFleetContext
{
    TByName ByName = TByName();
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    QString Source = {};        // this machine's name, kept with every snapshot
    TCashierInfo Cashier = {};  // the settings' cashier, for shift documents
    THealthLimits Limits = {};
};

// The commands on one register, each the same exchanges its page makes.
namespace TFleetCommands {

TFleetTask Info();
TFleetTask Status(const TFleetContext &context);
TFleetTask Health(const TFleetContext &context);
TFleetTask ShowTime(const TFleetContext &context);
TFleetTask SetTimeNow(const TFleetContext &context);
TFleetTask ShiftStatus();
// Opens or closes the shift; the document is printed, or with print false
// fetched as text.
TFleetTask ChangeShift(const TFleetContext &context, bool open, bool print);
// Report code 1: the current shift from the fiscal drive, 2: the drive's registers.
TFleetTask XReport(int reportCode);
TFleetTask SettlementsReport(const TFleetContext &context);
TFleetTask Document(int number);

} // namespace TFleetCommands
