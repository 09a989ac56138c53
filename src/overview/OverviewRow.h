#pragma once

#include "common/ByName.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetRunner.h"
#include "health/HealthFindings.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The columns of "Обзор касс", in the order shown.
enum TOverviewColumn {
    ocName,
    ocAddress,
    ocKktNum,
    ocState,
    ocShift,
    ocFnExpiry,
    ocUnsentDocs,
    ocUnsentNotifications,
    ocReceipt,
    ocClock,
    ocReadAt,
    ocCount
};

QString OverviewColumnCaption(int column);

// What one cell shows; State colours it (hsInfo: the plain text colour).
struct TOverviewCell
{
    TByName ByName = TByName();
    QString Text = {};
    THealthState State = hsInfo;
    QString ToolTip = {};
};

enum TOverviewPhase {
    opWaiting, // not read yet in this refresh
    opRead,
    opFailed,  // no answer, a refusal, or the refresh was stopped first
};

// One register of the list as the overview shows it.
struct TOverviewRow
{
    TByName ByName = TByName();
    int Number = 0; // in the register list, 1-based
    QString Name = {};
    QString Address = {};
    QString KktNum = {};
    TOverviewPhase Phase = opWaiting;
    THealthState Worst = hsNoData;
    QString Error = {};
    QDateTime ReadAt = {};
    // The checks' own verdicts, by column (ocShift … ocClock).
    QList<TOverviewCell> Checks = {};

    TOverviewCell Cell(int column) const;
};

// A register of the list before its answer.
TOverviewRow WaitingOverviewRow(const TFleetTarget &target);

// The row of a finished health read. previous: the register's latest
// snapshot in the history before this read, whose figures the row sets
// beside the new ones ("было 12 дн."); readAt: when the answer came.
TOverviewRow OverviewRowOf(const TFleetResult &result, const std::optional<TFleetSnapshot> &previous,
                           const QDateTime &readAt);

// Where a refresh stands, as the line above the table says it.
struct TOverviewProgress
{
    TByName ByName = TByName();
    int Total = 0;
    int Done = 0;
    int Failed = 0;
    bool Running = false;
    bool Stopped = false;   // "Прервать" was pressed
    QString HistoryError = {};
};

QString OverviewProgressText(const TOverviewProgress &progress);
