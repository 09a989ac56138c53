#include "emulator/EmulatorSettings.h"

void TEmulatorSettings::SetRestartMs(int ms)
{
    QMutexLocker lock(&FMutex);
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

void TEmulatorSettings::SetMarkingAnswerPatch(const QString &command, const QByteArray &jsonPatch)
{
    QMutexLocker lock(&FMutex);
    FMarkingAnswerPatches.insert(command, jsonPatch);
}

QByteArray TEmulatorSettings::MarkingAnswerPatch(const QString &command) const
{
    QMutexLocker lock(&FMutex);
    return FMarkingAnswerPatches.value(command);
}
