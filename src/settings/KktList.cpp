/*
 * Reads and writes the register list kept in its settings section, one key per field of each
 * numbered entry. Reads work on one loaded ini snapshot and fall back, field by field, to a
 * default entry whose passwords come from the Defaults keys. Writes go through a settings batch
 * that erases the section first, so entries removed in the dialog leave no keys behind.
 * TKktEntry::Connection turns an entry into connection parameters.
 */
#include "settings/KktList.h"

#include "settings/Settings.h"

using namespace Qt::Literals::StringLiterals;

const QString TKktList::Section = u"KKTList"_s;

namespace {

// The default of 1 means a file without the section still reads as one entry, built wholly from
// the defaults.
const TIntKey Count{TKktList::Section, u"Count"_s, 1};
const QString DefaultName = u"Касса 1"_s;

int EntryCount(const TIniFile &ini)
{
    return ini.ReadCount(Count.Section, Count.Key, Count.Default);
}

} // namespace

QString TKktList::KeyName(int number, const QString &field)
{
    // Example: number 3 and field "IP" give "KKT[3].IP".
    return u"KKT["_s + QString::number(number) + u"]."_s + field;
}

TKktEntry TKktList::DefaultEntry(TSettings &settings)
{
    return {DefaultName, u"192.168.0.1"_s, DefaultPort, settings.ReadSecret(SettingKeys::DefaultConnPass), u"admin"_s,
            settings.ReadSecret(SettingKeys::DefaultUserPass)};
}

TKktEntry TKktList::ReadEntry(TSettings &settings, int number)
{
    return ReadEntry(settings, settings.Load(), DefaultEntry(settings), number);
}

TKktEntry TKktList::ReadEntry(TSettings &settings, const TIniFile &ini, const TKktEntry &defaults, int number)
{
    const auto key = [number](const char16_t *field) { return KeyName(number, QString::fromUtf16(field)); };
    // Each field falls back to its defaults field on its own: an entry missing only its Port reads
    // DefaultPort and keeps its stored name. The passwords are read through ReadSecret against the
    // same snapshot.
    return {ini.ReadString(Section, key(u"Name"), defaults.Name),
            ini.ReadString(Section, key(u"IP"), defaults.IP),
            ini.ReadInteger(Section, key(u"Port"), defaults.Port),
            settings.ReadSecret(ini, Section, key(u"ConnPass"), defaults.ConnPass),
            ini.ReadString(Section, key(u"Login"), defaults.Login),
            settings.ReadSecret(ini, Section, key(u"Pass"), defaults.Pass)};
}

QList<TKktEntry> TKktList::ReadAll(TSettings &settings)
{
    // One load for the whole list: a list of hundreds is read at once.
    const TIniFile ini = settings.Load();
    // Built once for the whole list, because the default entry reads two secrets that would
    // otherwise be read again for every entry.
    const TKktEntry defaults = DefaultEntry(settings);
    QList<TKktEntry> entries;
    const int count = EntryCount(ini);
    for (int i = 1; i <= count; ++i)
        entries.append(ReadEntry(settings, ini, defaults, i));
    return entries;
}

QStringList TKktList::ReadNames(const TSettings &settings)
{
    const TIniFile ini = settings.Load();
    QStringList names;
    const int count = EntryCount(ini);
    for (int i = 1; i <= count; ++i)
        names.append(ini.ReadString(Section, KeyName(i, u"Name"_s), DefaultName));
    return names;
}

bool TKktList::WriteAll(TSettings &settings, const QList<TKktEntry> &entries)
{
    TSettingsBatch batch(settings);
    WriteAll(batch, entries);
    // The result of the commit tells whether the save succeeded.
    return batch.Commit();
}

void TKktList::WriteAll(TSettingsBatch &batch, const QList<TKktEntry> &entries)
{
    // Erasing first drops the keys of entries past the new count: shrinking from 5 entries to 3
    // leaves no KKT[4] or KKT[5] keys.
    batch.EraseSection(Section);
    batch.WriteInteger(Section, Count.Key, int(entries.size()));
    for (int i = 1; i <= entries.size(); ++i) {
        // File numbers start at 1, list indexes at 0.
        const TKktEntry &entry = entries[i - 1];
        batch.WriteString(Section, KeyName(i, u"Name"_s), entry.Name);
        batch.WriteString(Section, KeyName(i, u"IP"_s), entry.IP);
        batch.WriteInteger(Section, KeyName(i, u"Port"_s), entry.Port);
        batch.WriteSecret(Section, KeyName(i, u"ConnPass"_s), entry.ConnPass);
        batch.WriteString(Section, KeyName(i, u"Login"_s), entry.Login);
        batch.WriteSecret(Section, KeyName(i, u"Pass"_s), entry.Pass);
    }
}

TConnectionParams TKktEntry::Connection(TConnectionParams base) const
{
    // Only the address and credentials are overwritten; every other field of base passes through
    // unchanged.
    base.IPAddress = IP;
    base.TcpPort = Port;
    base.ConnectionPassword = ConnPass;
    base.UserLogin = Login;
    base.UserPass = Pass;
    return base;
}
