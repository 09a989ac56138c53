#pragma once

#include <QString>

#include <memory>

class TLogManager;
class TLogger;

// The daily trace file of the protocol client: LogDirectory/yyyy.mm/
// Zorv740_yyyy.mm.dd.log, shared by every client of the day. Each client
// owns one trace; its file name is fixed by the first line it writes (a
// client used across midnight stays in the earlier file). Lines are stamped
// "[hh:mm:ss.zzz] " and written by the log manager's worker thread.
class TProtocolTrace
{
public:
    TProtocolTrace();
    // Waits until every queued line is in the file.
    ~TProtocolTrace();
    TProtocolTrace(const TProtocolTrace &) = delete;
    TProtocolTrace &operator=(const TProtocolTrace &) = delete;

    // A directory that cannot be created drops the line; the next line
    // tries again.
    void WriteLine(const QString &logDirectory, const QString &text);

    QString FileName() const { return FFileName; }

private:
    bool GetLogFileName(const QString &logDirectory);
    void InitLog();

    QString FFileName;
    std::unique_ptr<TLogManager> FLogManager;
    std::unique_ptr<TLogger> FLogger;
};
