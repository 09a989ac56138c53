#pragma once

#include "settings/KktList.h"

#include <QList>
#include <QString>

class TSettings;

// Everything the settings dialog shows and stores.
struct TSetupValues
{
    QList<TKktEntry> Entries;
    int Timeout = 5; // seconds
    bool LogEnabled = false;
    QString CashierName;
    QString CashierInn;
    bool ScannerEnabled = false;
    int ScannerPort = 1;
    QString ScannerDevice; // a device path; wins over the port number when set

    static TSetupValues Load(TSettings &settings);
    // The register list rewritten whole, then the other keys in one save;
    // the cashier stored trimmed. False with the text of the failed write.
    bool Store(TSettings &settings, QString &errorText) const;

    // The register number to make current after OK: the one selected before,
    // or 1 (written to the file) when the list no longer reaches it.
    static int SelectedIndexAfterSetup(TSettings &settings, int selectedIndex);
};
