#pragma once

#include "protocol/InfoRecords.h"

#include <QStringList>

// The text layouts of the information, state and shift views: label lines
// padded so that the colons line up, for a fixed-width memo. Layouts never
// fail: empty texts print empty, unknown codes print as numbers or
// "нет данных".
class TInfoLayout
{
public:
    TInfoLayout() = delete;

    static QStringList CommonInfo(const TCommonInfo &info);
    static QStringList StatusInfo(const TStatusInfo &info);
    static QStringList ShiftInfo(const TShiftInfo &info);

    // Receipt type 0..7 by name, any other as its number.
    static QString CheckTypeName(int checkType);
    static QString FNStatusName(TFNStatus status);

    // "dd.mm.yyyy", "dd.mm.yyyy hh:nn:ss", "dd.mm.yyyy hh:nn"; empty for 0.
    static QString Date(TDateTime value);
    static QString DateTimeSeconds(TDateTime value);
    static QString DateTimeMinutes(TDateTime value);
    // Two decimals with the user's decimal separator.
    static QString Amount(TCurrency value);
};
