/*
 * Turns a sample address or a network into host lists and scans them. A TConnectSweep tries the
 * TCP port on each address, and each address that accepted is handed to a TKktProbeBatch for the
 * full check. The loop walks the addresses in order, feeding the batch and reporting finished
 * checks through Found at once, then waits for the rest in add order. PreferredRow picks the row
 * to offer from the result.
 */
#include "settings/KktScanner.h"

#include "common/CommonHelper.h"
#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

const QString TKktScanner::FailedDescription = u"ошибка связи"_s;

int TKktScanner::PreferredRow(const QList<TKktScanRow> &rows, const QString &sampleIP)
{
    int firstAnswered = -1;
    for (int i = 0; i < rows.size(); ++i) {
        // Rows with the failure description are skipped entirely. Example: rows [A failed, B
        // answered, sample answered] give index 2, as the sample wins over an earlier answer.
        if (rows[i].Description == FailedDescription)
            continue;
        if (rows[i].IP == sampleIP)
            return i;
        if (firstAnswered < 0)
            firstAnswered = i;
    }
    if (firstAnswered >= 0)
        return firstAnswered;
    // With only failed rows the first one is picked.
    return rows.isEmpty() ? -1 : 0;
}

QStringList TKktScanner::Candidates(const QString &sampleIP)
{
    if (!TCommonHelper::CheckIP(sampleIP))
        return {};
    const QStringList parts = TCommonHelper::StrToArrays(sampleIP, u"."_s);
    // Numbers, not texts: "010" is no address for the socket layer.
    const QString network = QString::number(parts[0].toInt()) + u'.' + QString::number(parts[1].toInt()) + u'.'
                            + QString::number(parts[2].toInt()) + u'.';
    QStringList candidates;
    // Hosts 1 to 255 of the sample's network, in order.
    for (int host = 1; host <= 255; ++host)
        candidates.append(network + QString::number(host));
    return candidates;
}

QStringList TKktScanner::NetworkHosts(const QHostAddress &network, int prefix)
{
    if (network.protocol() != QHostAddress::IPv4Protocol || prefix < WidestPrefix || prefix > 32)
        return {};
    const quint32 mask = ~quint32(0) << (32 - prefix);
    quint32 first = network.toIPv4Address() & mask;
    quint32 last = first | ~mask;
    if (prefix < 31) { // the network's own address and its broadcast are no hosts
        ++first;
        --last;
    }
    QStringList hosts;
    hosts.reserve(qsizetype(last - first) + 1);
    // A 64-bit counter: when last is 0xFFFFFFFF a 32-bit one would wrap to 0 and never end the
    // loop.
    for (quint64 address = first; address <= last; ++address)
        hosts.append(QHostAddress(quint32(address)).toString());
    return hosts;
}

void TKktScanner::Run(const TKktAddress &sample, const TCallbacks &callbacks, const std::atomic<bool> &stop) const
{
    Run(Candidates(sample.IP), sample, callbacks, stop);
}

void TKktScanner::Run(const QStringList &addresses, const TKktAddress &credentials, const TCallbacks &callbacks,
                      const std::atomic<bool> &stop) const
{
    TConnectSweep::TOptions sweepOptions = FSweep;
    // A MaxInFlight of 0 means derived: the descriptor budget less those held back for the checks,
    // at least 1. Example: a budget of 1024 with MaxAtOnce 256 gives 768.
    if (sweepOptions.MaxInFlight == 0) // the checks need descriptors too
        sweepOptions.MaxInFlight = qMax(1, TConnectSweep::DescriptorBudget() - FProbes.MaxAtOnce);
    TConnectSweep sweep(addresses, credentials.Port, sweepOptions);
    TKktProbeBatch checks(credentials, FProbes);
    // An identified result becomes "model №number", any other stage the failure description; the
    // port is always the credentials' one.
    const auto report = [&](const TKktProbeBatch::TOutcome &outcome) {
        if (!callbacks.Found)
            return;
        const TKktProbeResult &result = outcome.Result;
        callbacks.Found({outcome.Address, credentials.Port,
                         result.Stage == TKktProbeResult::psIdentified ? result.Model + u" №"_s + result.KktNum
                                                                       : FailedDescription});
    };
    for (const QString &address : addresses) {
        // A stop between addresses aborts every running check and returns without reporting them.
        if (stop)
            return checks.CutOffAll();
        if (callbacks.Trying)
            callbacks.Trying(address);
        if (sweep.Next()->Accepted) // the sweep answers in the same order
            checks.Add(address);
        // Reports every finished check at the front without waiting and stops at the first one
        // still running, which keeps address order.
        for (auto outcome = checks.Take(false); outcome && !stop; outcome = checks.Take(false))
            report(*outcome);
    }
    // The address waited for is shown again; a stop lets its check end and
    // cuts off the rest.
    while (!stop && !checks.Empty()) {
        if (callbacks.Trying)
            callbacks.Trying(checks.Oldest());
        // Take(true) blocks until the oldest check ends; the loop test keeps the batch non-empty
        // here. A stop set during the wait takes effect at the next test, and what still runs is
        // cut off when the batch is destroyed.
        report(*checks.Take(true));
    }
}
