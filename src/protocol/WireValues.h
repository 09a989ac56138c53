#pragma once

#include "common/Currency.h"
#include "common/DateTime.h"
#include "protocol/Json.h"

// Values as the register writes them into answers.

// "yyyy-mm-dd" + "T" + "hh:nn:ss" to a day count, by character positions:
// an empty or all-zero date gives no date part, an impossible date or time
// contributes nothing.
TDateTime ParseDeviceDateTime(const QString &text);

TDateTime ReadDeviceDateTime(const TJsonValue &root, QStringView key);
// Money travels as an integer count of hundredths.
TCurrency ReadMoney(const TJsonValue &root, QStringView key);
