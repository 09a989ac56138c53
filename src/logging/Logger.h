#pragma once

#include "logging/LogArgs.h"
#include "logging/LogRecord.h"

#include <QString>

class TLogManager;

// A named source of records. Made by TLogManager::CreateLogger; it belongs
// to the caller and must be destroyed before its manager. A logger without
// a manager logs nothing.
class TLogger
{
public:
    TLogger(TLogManager *owner, const QString &loggerName);
    // Removes the thread names this logger registered.
    ~TLogger();
    TLogger(const TLogger &) = delete;
    TLogger &operator=(const TLogger &) = delete;

    QString LoggerName() const { return FLoggerName; }
    QString GUID() const { return FGUID; }
    QString ThreadName() const { return FThreadName; }

    // Names the calling thread in {threadname}; the first name given to a
    // thread stays as long as the logger that gave it exists.
    void SetCurrentThreadName(const QString &name);

    void Error(const QString &msg) { DoLog(lvlError, msg, {}); }
    void Warning(const QString &msg) { DoLog(lvlWarning, msg, {}); }
    void Info(const QString &msg) { DoLog(lvlInfo, msg, {}); }
    void Debug(const QString &msg) { DoLog(lvlDebug, msg, {}); }
    void Trace(const QString &msg) { DoLog(lvlTrace, msg, {}); }
    // "{0} of {1}" with {3, 5} logs "3 of 5".
    void Error(const QString &msg, const TLogArgs &args) { DoLog(lvlError, msg, args); }
    void Warning(const QString &msg, const TLogArgs &args) { DoLog(lvlWarning, msg, args); }
    void Info(const QString &msg, const TLogArgs &args) { DoLog(lvlInfo, msg, args); }
    void Debug(const QString &msg, const TLogArgs &args) { DoLog(lvlDebug, msg, args); }
    void Trace(const QString &msg, const TLogArgs &args) { DoLog(lvlTrace, msg, args); }

private:
    void DoLog(TLogLevel level, const QString &msg, const TLogArgs &args);

    TLogManager *FOwner;
    QString FGUID;
    QString FLoggerName;
    quint32 FCreatorThreadId;
    QString FThreadName;
};
