#include "logging/LogRecord.h"

// Maps each of the five levels to its name; any other value of the underlying byte yields an empty
// string.
QString LogLevelName(TLogLevel level)
{
    switch (level) {
    case lvlError: return QStringLiteral("Error");
    case lvlWarning: return QStringLiteral("Warning");
    case lvlInfo: return QStringLiteral("Info");
    case lvlDebug: return QStringLiteral("Debug");
    case lvlTrace: return QStringLiteral("Trace");
    }
    return {};
}
