#pragma once

#include "logging/LogRecord.h"

#include <QString>

class TLogManager;

// Base of every sink. A target is configured before it is added to a
// manager; from then on the manager owns it and calls it only under the lock
// of its list (on the logging thread for synchronous targets, on the worker
// for asynchronous ones).
class TLogTarget
{
public:
    static inline const QString DefaultTimeFormat = QStringLiteral("yy-mm-dd hh:mm:ss.zzzz");
    static inline const QString FallbackTimeFormat = QStringLiteral("yy-mm-dd hh:mm:ss.zzz");
    static inline const QString DefaultRecordFormat =
        QStringLiteral("{time} [{counter}] {level} ({loggername}) {threadname} >> {message}");

    explicit TLogTarget(bool asyncMode);
    virtual ~TLogTarget() = default;
    TLogTarget(const TLogTarget &) = delete;
    TLogTarget &operator=(const TLogTarget &) = delete;

    // Writes one formatted record.
    virtual void WriteText(const QString &text) = 0;
    // Whether the target can take a record now; if not, the record is skipped.
    virtual bool IsReady() = 0;
    // Bracket the records handed over in one go, so a target may keep what it
    // opened for the first of them until the last one is written.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}

    bool AsyncMode() const { return FAsyncMode; }
    TLogManager *Owner() const { return FOwner; }

    TLogLevels LogLevels() const { return FLogLevels; }
    void SetLogLevels(TLogLevels levels) { FLogLevels = levels; }
    // Every level from lvlError up to and including maxLevel.
    void SetMaxLogLevel(TLogLevel maxLevel) { FLogLevels = TLogLevels::UpTo(maxLevel); }

    QString TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const QString &format) { FTimeFormat = format; }
    QString LogRecordFormat() const { return FLogRecordFormat; }
    void SetLogRecordFormat(const QString &format) { FLogRecordFormat = format; }
    bool LogLevelInUppercase() const { return FLogLevelInUppercase; }
    void SetLogLevelInUppercase(bool value) { FLogLevelInUppercase = value; }
    bool LogLevelAllign() const { return FLogLevelAllign; }
    void SetLogLevelAllign(bool value) { FLogLevelAllign = value; }

    // Records formatted so far.
    qint64 RecordCounter() const { return FRecordCounter; }

    // The record laid out by LogRecordFormat. Each of {time}, {counter},
    // {level}, {loggername}, {threadname} and {message} is filled in at its
    // first occurrence in the pattern; inserted texts are never searched for
    // placeholders. A TimeFormat the formatter rejects is replaced for good by
    // FallbackTimeFormat. A target that belongs to no manager yields an empty
    // text and does not count the record.
    QString FormatLogRecord(const TLogRec &record);

private:
    friend class TLogManager;

    QString TimeText(TDateTime time);
    QString LevelText(TLogLevel level) const;

    TLogManager *FOwner = nullptr;
    bool FAsyncMode;
    TLogLevels FLogLevels = TLogLevels::All();
    QString FTimeFormat = DefaultTimeFormat;
    QString FLogRecordFormat = DefaultRecordFormat;
    bool FLogLevelInUppercase = true;
    bool FLogLevelAllign = true;
    qint64 FRecordCounter = 0;
};
