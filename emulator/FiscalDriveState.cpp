/*
 * Derives the drive's offline flag and notification queue from its state and keeps the table of
 * accepted marking codes bounded.
 */
#include "emulator/FiscalDriveState.h"

bool TFiscalDriveState::IsOffline() const
{
    return IsRegistered() && TJson::ReadFlag(CurrentRegistration(), u"kkt.mode.offline");
}

TDocQueue TFiscalDriveState::NotificationQueue() const
{
    if (Notifications.isEmpty())
        return {};
    return {int(Notifications.size()), Notifications.first().Num, Notifications.first().DateTime};
}

void TFiscalDriveState::AcceptCode(const QByteArray &code)
{
    // A code already in the table keeps its place, so a repeat never pushes older codes out.
    if (ValidationTable.contains(code))
        return;
    ValidationTable.append(code);
    while (ValidationTable.size() > ValidationTableLimit)
        ValidationTable.removeFirst();
}
