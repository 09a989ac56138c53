#include "shell/ClockOutcome.h"

#include "common/DateTime.h"
#include "protocol/QZFRZorv740Protocol.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The register keeps whole seconds and the probe comes a reconnection
// later: a clock this close to the time sent took it.
constexpr qint64 ClockToleranceSecs = 30;

QString ClockText(const QDateTime &time)
{
    return time.toString(u"dd.MM.yyyy HH:mm:ss"_s);
}

} // namespace

TOutcome TClockOutcome::ClockSet(const QDateTime &sent, qint64 elapsed, const QDateTime &registerTime)
{
    if (!registerTime.isValid())
        return {okUnknown, {}};
    const qint64 drift = qAbs(sent.addSecs(elapsed).secsTo(registerTime));
    if (drift <= ClockToleranceSecs)
        return {okDone, u"Дата/время установлены: в ККТ "_s + ClockText(registerTime)};
    return {okNotDone, u"Дата/время не установлены: в ККТ "_s + ClockText(registerTime)};
}

TOutcomeProbe TClockOutcome::ClockProbe(const QDateTime &sent, const std::function<QDateTime()> &now)
{
    const QDateTime sentAt = now();
    // The reading stays with the probe until it is judged.
    auto read = std::make_shared<TDateTime>();
    return {.Read = [read](TQZFRZorv740Protocol &client) { return client.GetDateTime(*read, false); },
            .Judge = [read, sent, sentAt, now](const TQZFRZorv740Protocol &) {
                return ClockSet(sent, sentAt.secsTo(now()), read->ToQDateTime());
            },
            .CheckFirst = u"дату и время ККТ на странице «Состояние ККТ»"_s};
}
