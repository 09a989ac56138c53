#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <mutex>

// Id of the calling thread as the log records it: a number handed out once
// per thread for the life of the process (never reused, unlike system ids).
quint32 CurrentLogThreadId();

struct TThreadName
{
    quint32 ThreadID = 0;
    QString ThreadName;
    QString LoggerGUID;
};

// The names shown for {threadname}, one per thread id. The first name
// registered for a thread stays until the logger that registered it goes.
class TThreadNameList
{
public:
    // Ignored when the name is blank or the thread already has a name.
    void Register(const QString &loggerGUID, quint32 threadId, const QString &name);
    // Removes every entry the logger registered, on whatever thread.
    void Unregister(const QString &loggerGUID);
    // Empty when the thread has no name.
    QString Get(quint32 threadId) const;

private:
    mutable std::mutex FLock;
    QList<TThreadName> FEntries;
};
