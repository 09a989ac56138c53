/*
 * Gives code a named handle that sends records to its manager. It also keeps the manager's name
 * for the logger's thread up to date, keyed by the logger's GUID.
 */
#include "logging/Logger.h"

#include "logging/LogManager.h"
#include "logging/ThreadNames.h"

#include <QUuid>

TLogger::TLogger(TLogManager *owner, const QString &loggerName)
    : FOwner(owner), FGUID(QUuid::createUuid().toString()), FLoggerName(loggerName),
      FCreatorThreadId(CurrentLogThreadId())
{
}

TLogger::~TLogger()
{
    if (FOwner)
        FOwner->UnregisterThreadName(*this);
}

void TLogger::SetCurrentThreadName(const QString &name)
{
    FThreadName = name;
    if (FOwner)
        FOwner->RegisterThreadName(*this, CurrentLogThreadId(), name);
}

void TLogger::DoLog(TLogLevel level, const QString &msg, const TLogArgs &args)
{
    if (!FOwner)
        return;
    // Registers the name under the id of the thread that created the logger, and does so on every
    // record.
    FOwner->RegisterThreadName(*this, FCreatorThreadId, FThreadName);
    FOwner->AddRecord(FLoggerName, level, args, msg);
}
