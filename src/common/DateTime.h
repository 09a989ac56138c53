#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <optional>

// A date-time as a day count: whole days since 1899-12-30, the time of day as
// the fraction. 0 means "no date". Registration files, the protocol records
// and the pages all exchange dates in this form.
class TDateTime
{
public:
    static constexpr qint64 MillisecondsPerDay = 86400000;

    constexpr TDateTime() = default;
    constexpr explicit TDateTime(double days) : FValue(days) {}

    constexpr double Value() const { return FValue; }
    constexpr bool IsZero() const { return FValue == 0.0; }

    // The whole-day part and the time-of-day part, split the way the day
    // count defines them (the fraction is the time even for negative days).
    TDateTime DatePart() const;
    TDateTime TimePart() const;

    static std::optional<TDateTime> EncodeDate(int year, int month, int day);
    static std::optional<TDateTime> EncodeTime(int hour, int minute, int second, int msec = 0);

    static TDateTime FromDate(const QDate &date);
    static TDateTime FromTime(const QTime &time);
    static TDateTime FromQDateTime(const QDateTime &dateTime);

    // An invalid QDate/QTime/QDateTime for 0 (and for values no QDate holds).
    QDate ToDate() const;
    QTime ToTime() const;
    QDateTime ToQDateTime() const;

    // "yyyy-mm-dd" + "T" + "hh:nn:ss", the register's wire form.
    QString ToWireText() const;
    QString ToWireDateText() const;

    friend constexpr TDateTime operator+(TDateTime a, TDateTime b) { return TDateTime(a.FValue + b.FValue); }
    friend constexpr TDateTime operator-(TDateTime a, TDateTime b) { return TDateTime(a.FValue - b.FValue); }
    friend constexpr auto operator<=>(TDateTime a, TDateTime b) = default;

private:
    double FValue = 0.0;
};
