/*
 * Fills the settings dialog's values from the settings file and stores them back. Load reads each
 * key through its typed definition, so a missing key gives that definition's default. Store puts
 * the register list and every other key into one batch, so the file is replaced once with all of
 * them. SelectedIndexAfterSetup runs after the list is stored and picks the register that becomes
 * current.
 */
#include "settings/SetupValues.h"

#include "settings/HealthLimitKeys.h"
#include "settings/Settings.h"

TSetupValues TSetupValues::Load(TSettings &settings)
{
    TSetupValues values;
    values.Entries = TKktList::ReadAll(settings);
    values.Timeout = settings.Read(SettingKeys::ConnectionTimeout);
    values.LogEnabled = settings.Read(SettingKeys::ConnectionLog);
    values.CashierName = settings.Read(SettingKeys::CashierName);
    values.CashierInn = settings.Read(SettingKeys::CashierInn);
    values.ScannerEnabled = settings.Read(SettingKeys::ScannerEnabled);
    values.ScannerPort = settings.Read(SettingKeys::ScannerPort);
    values.ScannerDevice = settings.Read(SettingKeys::ScannerDevice);
    // One value per limit key, in that key order; Store relies on this order to match values with
    // keys.
    for (const THealthLimitKey &limit : HealthLimitKeys())
        values.HealthLimits.append(settings.Read(*limit.Key));
    return values;
}

bool TSetupValues::Store(TSettings &settings, QString &errorText) const
{
    namespace K = SettingKeys;
    // One replace of the file: another copy of the program never sees the
    // new list with the old cashier.
    TSettingsBatch batch(settings);
    // The register list goes into the same batch, so it is saved only if all the other keys are
    // too.
    TKktList::WriteAll(batch, Entries);
    batch.WriteInteger(K::ConnectionTimeout.Section, K::ConnectionTimeout.Key, Timeout);
    batch.WriteBool(K::ConnectionLog.Section, K::ConnectionLog.Key, LogEnabled);
    batch.WriteString(K::CashierName.Section, K::CashierName.Key, CashierName.trimmed());
    batch.WriteString(K::CashierInn.Section, K::CashierInn.Key, CashierInn.trimmed());
    batch.WriteBool(K::ScannerEnabled.Section, K::ScannerEnabled.Key, ScannerEnabled);
    batch.WriteInteger(K::ScannerPort.Section, K::ScannerPort.Key, ScannerPort);
    batch.WriteString(K::ScannerDevice.Section, K::ScannerDevice.Key, ScannerDevice.trimmed());
    const QList<THealthLimitKey> &limits = HealthLimitKeys();
    // Only as far as both lists reach: with 4 limit keys and 3 values, the fourth key keeps the
    // value already in the file.
    for (qsizetype i = 0; i < limits.size() && i < HealthLimits.size(); ++i)
        batch.WriteInteger(limits[i].Key->Section, limits[i].Key->Key, HealthLimits[i]);
    const bool stored = batch.Commit();
    // Cleared on success, so the caller never sees the text of an earlier failure.
    errorText = stored ? QString() : settings.ErrorText();
    return stored;
}

int TSetupValues::SelectedIndexAfterSetup(TSettings &settings, int selectedIndex, const QList<TKktEntry> &before)
{
    const QList<TKktEntry> after = TKktList::ReadAll(settings);
    const QList<TKktEntry> untouched{TKktList::DefaultEntry(settings)};
    int chosen = selectedIndex;
    // Example: before is [default] and after is [default, A], so 2 is chosen, which is A.
    // Otherwise, with selectedIndex 3 and only 2 registers left, 2 < 3 and 1 is chosen.
    if (before == untouched && after.size() > 1 && after.first() == untouched.first())
        chosen = 2;
    else if (after.size() < selectedIndex)
        chosen = 1;
    // Nothing is written when the choice stays the same.
    if (chosen != selectedIndex)
        settings.Write(SettingKeys::KktSelectedIndex, chosen);
    return chosen;
}
