#pragma once

#include "common/ByName.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetJson.h"
#include "health/HealthFindings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One check of a register's latest run as the history keeps it.
struct TFleetCheck
{
    TByName ByName = TByName();
    QString Check = {}; // "Срок действия ФН"
    THealthState State = hsNoData;
    QString Value = {};
};

// A register's latest state as the monitoring exports show it: what its
// latest snapshot proves, the ages counted from `now`. A value the register
// did not give is empty, never a zero.
struct TFleetState
{
    TByName ByName = TByName();
    QString KktNum = {};
    QString Name = {};
    QString Address = {};
    QString Model = {};
    QDateTime TakenAt = {};
    QString Kind = {};            // "status" or "health"
    std::optional<THealthState> Worst = {}; // health only
    bool Answered = true;         // at the latest run that asked its address
    QString Error = {};           // why it did not
    std::optional<QDate> FnExpiry = {};
    std::optional<int> FnDaysLeft = {};
    int UnsentDocs = 0;
    std::optional<int> OldestDocDays = {};
    int UnsentNotifications = 0;
    std::optional<int> OldestNotificationDays = {};
    std::optional<bool> ShiftOpen = {};
    std::optional<qint64> ShiftOpenSecs = {};   // at the snapshot
    std::optional<qint64> ClockOffsetSecs = {}; // register ahead: positive
    QList<TFleetCheck> Checks = {};             // health only, information rows left out
};

namespace FleetState {

// The numbers a health run measured beside its verdicts, for the
// snapshot's data ("measures"): the clock's offset and how long the shift
// had been open at `now` (0 when closed), each only where the register gave
// what it needs.
TFleetJson MeasuresJson(const THealthReading &reading, const QDateTime &now);

TFleetState From(const TFleetLatest &latest, const QDateTime &now);
// Every register's state, by factory number; false with the history's error.
bool Read(TFleetHistory &history, const QDateTime &now, QList<TFleetState> &states);

// 0 норма, 1 внимание, 2 ошибка; nothing for the other states.
std::optional<int> StateNumber(THealthState state);
std::optional<THealthState> StateFromText(const QString &text);

// A factory number the exports accept in a key or a command line: digits only.
bool IsKktNum(const QString &text);

} // namespace FleetState
