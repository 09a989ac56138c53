/*
 * Sets the register's clock and, when that command's answer is lost, judges whether the new time
 * was taken. SetRegisterClock reads the status first, and its factory number and clock go into
 * ClockProbe. The probe's Read fills a shared slot on the fresh session, and its Judge compares
 * that reading through ClockSet.
 */
#include "session/ClockOutcome.h"

#include "common/DateTime.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "session/RegisterSession.h"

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

// An invalid expected time, such as one from a zero clock read earlier, never matches. Example:
// expected 12:00:00 and actual 12:00:25 differ by 25 s, within the 30 s tolerance, so they are
// near.
bool Near(const QDateTime &expected, const QDateTime &actual)
{
    return expected.isValid() && qAbs(expected.secsTo(actual)) <= ClockToleranceSecs;
}

} // namespace

TOutcome TClockOutcome::ClockSet(const QDateTime &sent, const QDateTime &kept, qint64 elapsed,
                                 const QDateTime &registerTime)
{
    if (!registerTime.isValid())
        return {okUnknown, {}};
    // Both expectations advance by the seconds since sending: a time sent as 10:00:00 with 40 s
    // elapsed expects about 10:00:40. The sent time is tried first, so when both are near, the
    // outcome is done.
    if (Near(sent.addSecs(elapsed), registerTime))
        return {okDone, u"Дата/время установлены: в ККТ "_s + ClockText(registerTime)};
    // Only the register's own clock, gone on as before, shows the time was not taken.
    if (Near(kept.addSecs(elapsed), registerTime))
        return {okNotDone, u"Дата/время не установлены: в ККТ "_s + ClockText(registerTime)};
    return {okUnknown, {}};
}

TOutcomeProbe TClockOutcome::ClockProbe(const TStatusInfo &before, const QDateTime &sent,
                                        const std::function<QDateTime()> &now)
{
    const QDateTime sentAt = now();
    // A zero clock becomes an invalid QDateTime, so Near never matches it and the outcome can
    // never be judged not done.
    const QDateTime kept = before.DateTime.IsZero() ? QDateTime() : before.DateTime.ToQDateTime();
    // The reading stays with the probe until it is judged.
    auto read = std::make_shared<TDateTime>();
    return {
        .KktNum = before.KktNum,
        .Read =
            [read](TOutcomeReads &reads) {
                return reads.Read([read](TQZFRZorv740Protocol &c) { return c.GetDateTime(*read, TSessionEnd::Keep); },
                                  {u"dateTime"_s});
            },
        .Judge
        = [read, sent, kept, sentAt, now](
              const TQZFRZorv740Protocol &) { return ClockSet(sent, kept, sentAt.secsTo(now()), read->ToQDateTime()); },
        .CheckFirst = u"дату и время ККТ на странице «Состояние ККТ»"_s};
}

TClockSetting SetRegisterClock(TRegisterSession &session, const std::function<QDateTime()> &value,
                               const std::function<QDateTime()> &now, TSessionEnd end)
{
    TClockSetting setting;
    // Without this status read nothing is sent, and Done stays false with Sent left empty.
    if (!session.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
        return setting;
    const TStatusInfo before = session.Client().StatusInfo();
    setting.Sent = value();
    const TDateTime sent = TDateTime::FromQDateTime(setting.Sent);
    setting.Done = session.Run([sent, end](TQZFRZorv740Protocol &client) { return client.SetDateTime(sent, end); },
                               TClockOutcome::ClockProbe(before, setting.Sent, now));
    return setting;
}
