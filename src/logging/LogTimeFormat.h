#pragma once

#include "common/DateTime.h"

#include <QString>

#include <optional>

// Formats a time with the usual date-time pattern letters (case does not
// matter):
//   yy / yyyy    year with 2 / 4 digits (y and yyy count as yy and yyyy)
//   m / mm       month without / with leading zero, mmm / mmmm its short /
//                long name; right after an hour letter m and mm are minutes
//   d / dd       day, ddd / dddd the short / long day name
//   h / hh       hour (24-hour clock), n / nn minutes, s / ss seconds
//   z            milliseconds without leading zeros, zz and longer 3 digits
//   '...' "..."  quoted text, copied without the quotes
// Every other character stands for itself. A pattern is rejected (nothing is
// returned) when it is empty, a quote is not closed, or a letter run is
// longer than the letter allows (yyyyy, mmmmm, ddddd, hhh, nnn, sss).
std::optional<QString> FormatLogTime(const QString &pattern, TDateTime time);
