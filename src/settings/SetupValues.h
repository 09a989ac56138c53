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
    QList<int> HealthLimits; // in the order of HealthLimitKeys()

    static TSetupValues Load(TSettings &settings);
    // The register list rewritten whole, then the other keys in one save;
    // the cashier stored trimmed. False with the text of the failed write.
    bool Store(TSettings &settings, QString &errorText) const;

    // The register number to make current after OK: the one selected before,
    // or 1 when the list no longer reaches it. A newcomer's first register
    // becomes current: when the list held only the untouched default entry
    // before and still begins with it, the first one added is chosen. A
    // changed choice is written to the file.
    static int SelectedIndexAfterSetup(TSettings &settings, int selectedIndex, const QList<TKktEntry> &before);
};
