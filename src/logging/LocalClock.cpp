#include "logging/LocalClock.h"

#include <QDateTime>

namespace {

constexpr qint64 MillisecondsPerMinute = 60000;
// Days from 1899-12-30 to 1970-01-01.
constexpr double UnixEpochDays = 25569.0;

} // namespace

TDateTime LocalNow()
{
    // Zone offsets change on whole minutes, so one lookup serves a minute.
    thread_local qint64 cachedMinute = -1;
    thread_local qint64 cachedOffsetMs = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = utcMs / MillisecondsPerMinute;
    if (minute != cachedMinute) {
        cachedOffsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
        cachedMinute = minute;
    }
    return TDateTime(UnixEpochDays + double(utcMs + cachedOffsetMs) / TDateTime::MillisecondsPerDay);
}
