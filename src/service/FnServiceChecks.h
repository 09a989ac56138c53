#pragma once

#include "protocol/ConnectionRecords.h"
#include "protocol/InfoRecords.h"

#include <QString>

// The checks before the fiscal drive is closed for good.
class TFnServiceChecks
{
public:
    // The field a refusal points the user to.
    enum TField { fNone, fCashierName, fCashierInn };

    struct TRefusal
    {
        QString Text; // empty: closing may go on
        TField Field = fNone;
    };

    // The first rule that forbids closing the drive, judged on a status just
    // read from the register and on the trimmed cashier fields. Name and INN
    // both empty is allowed: the drive is closed without cashier data.
    static TRefusal CloseFnRefusal(const TStatusInfo &status, const QString &cashierName, const QString &cashierInn);
    // What the user is told once the drive is closed: the closing report's
    // number and fiscal sign where the register gave them.
    static QString CloseFnResult(const TFiscalDocInfo &report);
};
