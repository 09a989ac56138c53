#pragma once

#include "common/DateTime.h"

#include <QString>
#include <QtGlobal>

enum TLogLevel : quint8 { lvlError = 0, lvlWarning = 1, lvlInfo = 2, lvlDebug = 3, lvlTrace = 4 };

// A set of levels, one bit per level.
class TLogLevels
{
public:
    constexpr TLogLevels() = default;

    static constexpr TLogLevels All() { return TLogLevels(0x1F); }
    // Every level from lvlError up to and including maxLevel.
    static constexpr TLogLevels UpTo(TLogLevel maxLevel) { return TLogLevels(quint8((2u << maxLevel) - 1)); }

    constexpr bool Contains(TLogLevel level) const { return (FBits >> level) & 1u; }
    constexpr TLogLevels &Include(TLogLevel level) { FBits |= quint8(1u << level); return *this; }
    friend constexpr bool operator==(TLogLevels, TLogLevels) = default;

private:
    constexpr explicit TLogLevels(quint8 bits) : FBits(bits) {}
    quint8 FBits = 0;
};

// "Error", "Warning", "Info", "Debug" or "Trace".
QString LogLevelName(TLogLevel level);

// One record as the manager hands it to its targets.
struct TLogRec
{
    TDateTime Time;      // local time when the record was made
    QString LoggerName;
    QString Message;     // arguments already inserted
    TLogLevel Level = lvlError;
    quint32 ThreadID = 0;
};
