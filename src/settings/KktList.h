#pragma once

#include "protocol/ConnectionParams.h"

#include <QList>
#include <QString>
#include <QStringList>

class TIniFile;
class TSettings;
class TSettingsBatch;

// One register of the list: its name, address and session credentials.
struct TKktEntry
{
    QString Name;
    QString IP;
    int Port = 0;
    QString ConnPass;
    QString Login;
    QString Pass;

    bool operator==(const TKktEntry &) const = default;

    // How to reach this register: its address and credentials with the
    // timeouts and trace switch of base.
    TConnectionParams Connection(TConnectionParams base = {}) const;
};

// The register list in the section "KKTList": "Count" and, for i = 1..Count,
// the keys "KKT[" + i + "]." + field. Entries are always numbered 1..Count
// without gaps.
class TKktList
{
public:
    TKktList() = delete;

    static const QString Section;
    // The register's factory TCP port.
    static constexpr int DefaultPort = 49152;

    static QString KeyName(int number, const QString &field);

    // What a missing entry (or a missing key of one) reads as.
    static TKktEntry DefaultEntry(TSettings &settings);
    static TKktEntry ReadEntry(TSettings &settings, int number);
    // Count entries, but no more than the section has keys
    // (TIniFile::ReadCount); none for a Count of 0 or less.
    static QList<TKktEntry> ReadAll(TSettings &settings);
    // Only the names, for the register menu.
    static QStringList ReadNames(const TSettings &settings);
    // Replaces the whole section in one save: Count, then each entry's
    // fields in the order Name, IP, Port, ConnPass, Login, Pass.
    static bool WriteAll(TSettings &settings, const QList<TKktEntry> &entries);
    // The same as part of a larger save.
    static void WriteAll(TSettingsBatch &batch, const QList<TKktEntry> &entries);

private:
    static TKktEntry ReadEntry(TSettings &settings, const TIniFile &ini, const TKktEntry &defaults, int number);
};
