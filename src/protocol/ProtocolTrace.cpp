#include "protocol/ProtocolTrace.h"

#include "logging/FileLogTarget.h"
#include "logging/LogManager.h"
#include "logging/Logger.h"

#include <QDateTime>
#include <QDir>

TProtocolTrace::TProtocolTrace() = default;

TProtocolTrace::~TProtocolTrace()
{
    if (!FLogManager)
        return;
    FLogManager->FlushAsync();
    FLogger.reset();
    FLogManager.reset();
}

void TProtocolTrace::WriteLine(const QString &logDirectory, const QString &text)
{
    if (FFileName.isEmpty() && !GetLogFileName(logDirectory))
        return;
    if (!FLogManager)
        InitLog();
    const QString stamp = QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    FLogger->Error(QLatin1Char('[') + stamp + QStringLiteral("] ") + text);
}

bool TProtocolTrace::GetLogFileName(const QString &logDirectory)
{
    const QDate today = QDate::currentDate();
    const QString directory = logDirectory + QDir::separator() + today.toString(QStringLiteral("yyyy.MM"));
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
