#pragma once

#include "settings/ConnectSweep.h"
#include "settings/KktProbe.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// One row of the search result.
struct TKktScanRow
{
    QString IP;
    int Port = 0;
    QString Description; // model + " №" + factory number, or "ошибка связи"

    bool operator==(const TKktScanRow &) const = default;
};

// The search for registers on the /24 network of a sample address: hosts
// .1 to .255 in address order, no broadcast. The connection attempts run
// many at a time (TConnectSweep); every host that accepted gets the full
// check (session, common information, a beep) in address order.
class TKktScanner
{
public:
    struct TCallbacks
    {
        std::function<void(const QString &address)> Trying = {}; // the address now being decided
        std::function<void(const TKktScanRow &row)> Found = {};  // in address order
    };

    static const QString FailedDescription;

    explicit TKktScanner(TConnectSweep::TOptions options = {}) : FOptions(options) {}

    // Runs the whole scan on the calling thread. A stop request is honoured
    // before the next address. An address that is no dotted IPv4 address
    // scans nothing.
    void Run(const TKktAddress &sample, const TCallbacks &callbacks, const std::atomic<bool> &stop) const;

    // The 255 host addresses of the sample's /24 network.
    static QStringList Candidates(const QString &sampleIP);

    // The row to offer first in a result: the sample's own address when it
    // answered fully, else the first register that did, else the first row
    // (a host with "ошибка связи"); -1 for no rows.
    static int PreferredRow(const QList<TKktScanRow> &rows, const QString &sampleIP);

private:
    TConnectSweep::TOptions FOptions;
};
