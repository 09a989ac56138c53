/*
 * Keeps one display name per log thread id under a mutex, shared by every logger; ids come from a
 * process-wide counter that each thread draws from once, and a logger's entries leave with its
 * GUID.
 */
#include "logging/ThreadNames.h"

#include <algorithm>
#include <atomic>

quint32 CurrentLogThreadId()
{
    static std::atomic<quint32> lastId{0};
    // Initialised on the thread's first call only, so ids start at 1 and each thread keeps its
    // own.
    thread_local const quint32 id = ++lastId;
    return id;
}

void TThreadNameList::Register(const QString &loggerGUID, quint32 threadId, const QString &name)
{
    if (name.trimmed().isEmpty())
        return;
    const std::lock_guard lock(FLock);
    const bool named = std::any_of(FEntries.cbegin(), FEntries.cend(),
                                   [threadId](const TThreadName &entry) { return entry.ThreadID == threadId; });
    if (!named)
        FEntries.append(TThreadName{threadId, name, loggerGUID});
}

void TThreadNameList::Unregister(const QString &loggerGUID)
{
    const std::lock_guard lock(FLock);
    FEntries.removeIf([&loggerGUID](const TThreadName &entry) { return entry.LoggerGUID == loggerGUID; });
}

QString TThreadNameList::Get(quint32 threadId) const
{
    const std::lock_guard lock(FLock);
    for (const TThreadName &entry : FEntries) {
        if (entry.ThreadID == threadId)
            return entry.ThreadName;
    }
    return {};
}
