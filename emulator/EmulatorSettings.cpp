/*
 * Stores the register's behaviour switches behind one mutex. Each setter locks it, clamps or
 * normalises the value and stores it. Each getter locks it and returns a copy. Times and counts
 * are clamped to a floor so callers never see a negative value: 0 for the restart pause and poll
 * count, 1 for connections and both idle times.
 */
#include "emulator/EmulatorSettings.h"

void TEmulatorSettings::SetRestartMs(int ms)
{
    QMutexLocker lock(&FMutex);
    // A negative pause such as -5 is stored as 0.
    FRestartMs = qMax(0, ms);
}

int TEmulatorSettings::RestartMs() const
{
    QMutexLocker lock(&FMutex);
    return FRestartMs;
}

void TEmulatorSettings::SetReachable(const QStringList &hostPorts)
{
    QMutexLocker lock(&FMutex);
    // Replaces the whole list instead of adding to it, so an empty list leaves every server
    // unreachable.
    FReachable.clear();
    for (const QString &hostPort : hostPorts)
        FReachable.insert(hostPort.trimmed().toLower());
}

bool TEmulatorSettings::IsReachable(const QString &host, int port) const
{
    QMutexLocker lock(&FMutex);
    return FReachable.contains(QStringLiteral("%1:%2").arg(host.trimmed().toLower()).arg(port));
}

void TEmulatorSettings::SetOnlineCheckPolls(int polls)
{
    QMutexLocker lock(&FMutex);
    FOnlineCheckPolls = qMax(0, polls);
}

int TEmulatorSettings::OnlineCheckPolls() const
{
    QMutexLocker lock(&FMutex);
    return FOnlineCheckPolls;
}

void TEmulatorSettings::SetRepeatPrintFails(bool fails)
{
    QMutexLocker lock(&FMutex);
    FRepeatPrintFails = fails;
}

bool TEmulatorSettings::RepeatPrintFails() const
{
    QMutexLocker lock(&FMutex);
    return FRepeatPrintFails;
}

void TEmulatorSettings::SetReceiptsLeftUnprinted(bool unprinted)
{
    QMutexLocker lock(&FMutex);
    FReceiptsLeftUnprinted = unprinted;
}

bool TEmulatorSettings::ReceiptsLeftUnprinted() const
{
    QMutexLocker lock(&FMutex);
    return FReceiptsLeftUnprinted;
}

void TEmulatorSettings::SetMaxConnections(int count)
{
    QMutexLocker lock(&FMutex);
    // 0 or a negative count becomes 1, so at least one connection is always served.
    FMaxConnections = qMax(1, count);
}

int TEmulatorSettings::MaxConnections() const
{
    QMutexLocker lock(&FMutex);
    return FMaxConnections;
}

void TEmulatorSettings::SetFrameIdleMs(int ms)
{
    QMutexLocker lock(&FMutex);
    // Clamped to 1 ms at least; the frame deadline is this times FrameDeadlineFactor.
    FFrameIdleMs = qMax(1, ms);
}

int TEmulatorSettings::FrameIdleMs() const
{
    QMutexLocker lock(&FMutex);
    return FFrameIdleMs;
}

void TEmulatorSettings::SetIdleMs(int ms)
{
    QMutexLocker lock(&FMutex);
    FIdleMs = qMax(1, ms);
}

int TEmulatorSettings::IdleMs() const
{
    QMutexLocker lock(&FMutex);
    return FIdleMs;
}

void TEmulatorSettings::SetCrptReportName(const QByteArray &name)
{
    QMutexLocker lock(&FMutex);
    FCrptReportName = name;
}

QByteArray TEmulatorSettings::CrptReportName() const
{
    QMutexLocker lock(&FMutex);
    return FCrptReportName;
}

void TEmulatorSettings::SetMarkingAnswerPatch(const QString &command, const QByteArray &jsonPatch)
{
    QMutexLocker lock(&FMutex);
    // A second patch for the same command replaces the first; command names are matched
    // case-sensitively.
    FMarkingAnswerPatches.insert(command, jsonPatch);
}

QByteArray TEmulatorSettings::MarkingAnswerPatch(const QString &command) const
{
    QMutexLocker lock(&FMutex);
    // A command with no patch gives an empty array, which callers read as no patch.
    return FMarkingAnswerPatches.value(command);
}
