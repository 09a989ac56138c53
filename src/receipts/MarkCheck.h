#pragma once

#include "protocol/MarkingRecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The marking-code check: the dialog's field rules and the memo texts of
// the fiscal drive's and the marking system's results.
namespace MarkCheck {

struct TChoice
{
    int Code;
    QString Text;
};

// The planned statuses of tag 2003, in the dialog's order.
QList<TChoice> PlannedStatuses();
// The measure units of tag 2108 with their codes.
QList<TChoice> MeasureUnits();

// How the quantity and the fraction fields may be edited.
struct TFieldRule
{
    bool MeasureUnitEditable = false;
    bool QtyEditable = false;
    bool QtyTextGreyed = false; // read-only with its text greyed out as well
    bool PartEditable = false;
};
TFieldRule FieldRule(int plannedStatus, int measureUnit);

// The texts of the result codes; "Unknown" for a code not listed.
QString CheckResultText(int code);
QString McTypeText(int code);
QString ProcessingResultText(int code);
QString PlannedStatusCheckText(int code);

// The fiscal drive's block, starting with an empty line.
QStringList FnBlock(const TMarkingCodeOfflineCheckResult &result);
// The heading of the marking system's block.
QStringList OnlineHeading();
// The marking system's lines after its check completed.
QStringList OnlineBlock(const TMarkingCodeOnlineCheckResult &result);

QString DecisionLine(bool accepted);

} // namespace MarkCheck
