/*
 * Writes protocol trace lines to a daily file through an asynchronous log manager. WriteLine fixes
 * the file name on the first line whose month directory can be made, builds the logger and file
 * target on first use, and stamps each line with the local time. The destructor flushes queued
 * lines before dropping the logger and then its manager.
 */
#include "protocol/ProtocolTrace.h"

#include "logging/FileLogTarget.h"
#include "logging/LogManager.h"
#include "logging/Logger.h"

#include <QDateTime>
#include <QDir>

namespace {

// "HH:mm:ss.zzz", written digit by digit: it heads every traced line.
QString TimeStamp(const QTime &time)
{
    // The digits overwrite this template in place, filled right to left, so 7 ms becomes "007".
    char text[] = "00:00:00.000";
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, time.hour(), 2);
    put(3, time.minute(), 2);
    put(6, time.second(), 2);
    put(9, time.msec(), 3);
    return QString::fromLatin1(text, sizeof(text) - 1);
}

} // namespace

TProtocolTrace::TProtocolTrace() = default;

TProtocolTrace::~TProtocolTrace()
{
    if (!FLogManager)
        return;
    // Queued lines are flushed before the logger and then the manager it came from are released.
    FLogManager->FlushAsync();
    FLogger.reset();
    FLogManager.reset();
}

void TProtocolTrace::WriteLine(const QString &logDirectory, const QString &text)
{
    // The name is worked out only while none is set, so it stays fixed once found. A failure
    // leaves it empty for the next line to retry.
    if (FFileName.isEmpty() && !GetLogFileName(logDirectory))
        return;
    if (!FLogManager)
        InitLog();
    // Every line goes out through Error, and the record format "{message}" writes only the stamped
    // text.
    FLogger->Error(QLatin1Char('[') + TimeStamp(QTime::currentTime()) + QStringLiteral("] ") + text);
}

bool TProtocolTrace::GetLogFileName(const QString &logDirectory)
{
    const QDate today = QDate::currentDate();
    const QString directory = logDirectory + QDir::separator() + today.toString(QStringLiteral("yyyy.MM"));
    // mkpath creates the month directory and any missing parents; false when it cannot.
    if (!QDir().mkpath(directory))
        return false;
    FFileName = directory + QDir::separator() + QStringLiteral("Zorv740_")
                + today.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(".log");
    return true;
}

void TProtocolTrace::InitLog()
{
    FLogManager = std::make_unique<TLogManager>();
    FLogManager->SetMaxAsyncQueueCapacity(5000);
    FLogger = FLogManager->CreateLogger(QStringLiteral("M"));
    FLogger->SetCurrentThreadName(QStringLiteral("MainThread"));

    auto target = std::make_unique<TFileLogTarget>(true);
    target->SetLogFilePath(FFileName);
    target->SetArchiveAboveSize(0);
    target->SetMaxLogLevel(lvlTrace);
    target->SetLogLevelAllign(false);
    target->SetLogLevelInUppercase(false);
    target->SetLogRecordFormat(QStringLiteral("{message}"));
    FLogManager->AddLogTarget(std::move(target));
}
