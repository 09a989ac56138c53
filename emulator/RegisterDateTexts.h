#pragma once

#include "common/DateTime.h"

#include <QString>

#include <optional>

// Date-time texts the way the register writes and accepts them.
class TRegisterDateTexts
{
public:
    // "yyyy-mm-ddThh:nn:ss"; no date (0) is written as all zeros.
    static QString DateTimeText(TDateTime value);
    // Strict reading of the same form; all zeros give 0.
    static std::optional<TDateTime> ParseDateTime(const QString &text);
};
