#pragma once

#include <QString>

// The check of the cashier settings before a shift, cash or report
// operation: the text to show, or an empty text when they may be used. An
// empty INN goes with any name, also an empty one; an INN needs a name.
QString CashierSettingsError(const QString &cashierName, const QString &cashierInn);
