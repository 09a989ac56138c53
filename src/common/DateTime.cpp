/*
 * Converts TDateTime day counts to and from QDate, QTime and QDateTime, and writes the register's
 * wire text. Whole days count from a fixed epoch built on first use. For negative values the
 * magnitude of the fraction is the time of day, so FromQDateTime subtracts the time and the To
 * methods take the absolute fraction. A value of 0 reads back as an invalid date, but the
 * wire-text methods print it as the epoch.
 */
#include "common/DateTime.h"

#include <cmath>

namespace {

const QDate &Epoch()
{
    static const QDate epoch(1899, 12, 30);
    return epoch;
}

// Milliseconds of the time of day held in a fraction, rounded to the nearest
// millisecond and kept below one day.
qint64 FractionToMilliseconds(double fraction)
{
    // A fraction just below 1 would round to a full 86400000 ms, which is no valid time. Clamping
    // turns it into 23:59:59.999.
    const qint64 ms = std::llround(std::fabs(fraction) * TDateTime::MillisecondsPerDay);
    return std::min<qint64>(ms, TDateTime::MillisecondsPerDay - 1);
}

} // namespace

TDateTime TDateTime::DatePart() const
{
    // std::trunc goes toward zero, so -1.25 gives a date part of -1 and a time part of 0.25.
    return TDateTime(std::trunc(FValue));
}

TDateTime TDateTime::TimePart() const
{
    return TDateTime(std::fabs(FValue - std::trunc(FValue)));
}

std::optional<TDateTime> TDateTime::EncodeDate(int year, int month, int day)
{
    // Limits years to 1..9999 on top of QDate's own validity check.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return FromDate(QDate(year, month, day));
}

std::optional<TDateTime> TDateTime::EncodeTime(int hour, int minute, int second, int msec)
{
    if (!QTime::isValid(hour, minute, second, msec))
        return std::nullopt;
    return FromTime(QTime(hour, minute, second, msec));
}

TDateTime TDateTime::FromDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    return TDateTime(static_cast<double>(Epoch().daysTo(date)));
}

TDateTime TDateTime::FromTime(const QTime &time)
{
    if (!time.isValid())
        return {};
    return TDateTime(static_cast<double>(time.msecsSinceStartOfDay()) / MillisecondsPerDay);
}

TDateTime TDateTime::FromQDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    const double days = FromDate(dateTime.date()).FValue;
    const double time = FromTime(dateTime.time()).FValue;
    // Before the epoch the fraction still counts forward from midnight.
    return TDateTime(days < 0 ? days - time : days + time);
}

QDate TDateTime::ToDate() const
{
    // 0 and values beyond ±3.0e6 days give an invalid date, so midnight at the epoch itself cannot
    // come back as a date.
    if (IsZero() || !std::isfinite(FValue) || std::fabs(FValue) > 3.0e6)
        return {};
    return Epoch().addDays(static_cast<qint64>(std::trunc(FValue)));
}

QTime TDateTime::ToTime() const
{
    if (!std::isfinite(FValue))
        return {};
    // The time is computed even for 0, which gives 00:00:00.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(FractionToMilliseconds(FValue - std::trunc(FValue))));
}

QDateTime TDateTime::ToQDateTime() const
{
    const QDate date = ToDate();
    if (!date.isValid())
        return {};
    return QDateTime(date, ToTime());
}

QString TDateTime::ToWireText() const
{
    // Zero is printed as the epoch ("1899-12-30T00:00:00"), because ToDate gives an invalid date
    // for it.
    const QDate date = IsZero() ? Epoch() : ToDate();
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') + ToTime().toString(QStringLiteral("HH:mm:ss"));
}

QString TDateTime::ToWireDateText() const
{
    const QDate date = IsZero() ? Epoch() : ToDate();
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
