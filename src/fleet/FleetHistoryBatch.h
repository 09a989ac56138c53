#pragma once

#include "fleet/FleetHistory.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TFleetResult;

// The results of a run on their way into the history: snapshots and the
// attempts at each address, written a batch at a time (one transaction per
// batch, not per register). Nothing happens without a history.
class TFleetHistoryBatch
{
public:
    static constexpr int Size = 64;

    // errors collects the history's messages (once each is enough to show).
    TFleetHistoryBatch(TFleetHistory *history, const QString &source, QStringList &errors);

    void Add(const TFleetResult &result);
    void Flush();

private:
    TFleetHistory *FHistory;
    QString FSource;
    QStringList &FErrors;
    QList<TFleetSnapshot> FSnapshots;
    QList<TFleetAttempt> FAttempts;
};
