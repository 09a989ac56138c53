#include "settings/KktScanner.h"

#include "common/CommonHelper.h"
#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

const QString TKktScanner::FailedDescription = u"ошибка связи"_s;

int TKktScanner::PreferredRow(const QList<TKktScanRow> &rows, const QString &sampleIP)
{
    int firstAnswered = -1;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].Description == FailedDescription)
            continue;
        if (rows[i].IP == sampleIP)
            return i;
        if (firstAnswered < 0)
            firstAnswered = i;
    }
    if (firstAnswered >= 0)
        return firstAnswered;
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
    for (int host = 1; host <= 255; ++host)
        candidates.append(network + QString::number(host));
    return candidates;
}

void TKktScanner::Run(const TKktAddress &sample, const TCallbacks &callbacks, const std::atomic<bool> &stop) const
{
    const QStringList candidates = Candidates(sample.IP);
    TConnectSweep sweep(candidates, sample.Port, FOptions);
    TQZFRZorv740Protocol client; // one for the whole scan, without trace
    TKktAddress host = sample;
    for (const QString &address : candidates) {
        if (stop)
            break;
        if (callbacks.Trying)
            callbacks.Trying(address);
        if (!sweep.Next()->Accepted) // the sweep answers in the same order
            continue;
        host.IP = address;
        const TKktProbeResult result = TKktProbe::Run(client, host, [&](const TKktProbeResult &identified) {
            if (callbacks.Found)
                callbacks.Found({host.IP, host.Port, identified.Model + u" №"_s + identified.KktNum});
        });
        if (result.Stage != TKktProbeResult::psIdentified && callbacks.Found)
            callbacks.Found({host.IP, host.Port, FailedDescription});
    }
    client.Disconnect();
}
