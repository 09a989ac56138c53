#pragma once

#include "settings/ConnectSweep.h"
#include "settings/KktProbe.h"
#include "settings/KktProbeBatch.h"

#include <QHostAddress>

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

// The search for registers among given addresses (the window's: the /24
// network of a sample address, hosts .1 to .255), in address order, no
// broadcast. The connection attempts run many at a time (TConnectSweep);
// every host that accepted gets the full check (session, common
// information, a beep), many at a time too (TKktProbeBatch), so silent hosts
// cost one connection and one answer's wait together. Only the given
// addresses are ever contacted.
class TKktScanner
{
public:
    struct TCallbacks
    {
        std::function<void(const QString &address)> Trying = {}; // the address now being decided
        std::function<void(const TKktScanRow &row)> Found = {};  // in address order
    };

    static const QString FailedDescription;

    explicit TKktScanner(TConnectSweep::TOptions sweep = {}, TKktProbeOptions probes = {})
        : FSweep(sweep)
        , FProbes(probes)
    {
    }

    // Runs the whole scan of the sample's /24 network on the calling thread
    // (the callbacks too). Trying names each address as the sweep decides
    // it, then again each one whose check is still awaited. A stop request
    // is honoured before the next address: the check of the address being
    // waited for ends and is reported, the others are cut off. An address
    // that is no dotted IPv4 address scans nothing.
    void Run(const TKktAddress &sample, const TCallbacks &callbacks, const std::atomic<bool> &stop) const;
    // The same over exactly these addresses; the port and credentials of
    // `credentials`.
    void Run(const QStringList &addresses, const TKktAddress &credentials, const TCallbacks &callbacks,
             const std::atomic<bool> &stop) const;

    // The 255 host addresses of the sample's /24 network.
    static QStringList Candidates(const QString &sampleIP);
    // The host addresses of an IPv4 network in order: every address of a /31
    // or /32, else all but the network's own address and its broadcast.
    // Nothing for a prefix below /16 or an address that is not IPv4.
    static QStringList NetworkHosts(const QHostAddress &network, int prefix);
    static constexpr int WidestPrefix = 16;

    // The row to offer first in a result: the sample's own address when it
    // answered fully, else the first register that did, else the first row
    // (a host with "ошибка связи"); -1 for no rows.
    static int PreferredRow(const QList<TKktScanRow> &rows, const QString &sampleIP);

private:
    TConnectSweep::TOptions FSweep;
    TKktProbeOptions FProbes;
};
