#pragma once

#include "common/DateTime.h"

#include <QString>

#include <optional>
#include <string>

// Date-time texts the way the register writes and accepts them.
class TRegisterDateTexts
{
public:
    // "yyyy-mm-ddThh:nn:ss"; no date (0) is written as all zeros.
    static QString DateTimeText(TDateTime value);
    // The same text appended to UTF-8 (it is ASCII), without the locale
    // machinery of QDate::toString for the dates of years 1 to 9999.
    static void AppendDateTimeText(std::string &out, TDateTime value);
    // Strict reading of the same form; all zeros give 0.
    static std::optional<TDateTime> ParseDateTime(const QString &text);
};
