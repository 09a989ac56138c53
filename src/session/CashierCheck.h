#pragma once

#include <QString>

class TRegisterSession;
struct TCashierInfo;

// The check of the cashier settings before a shift, cash or report
// operation: the text to show, or an empty text when they may be used. An
// empty INN goes with any name, also an empty one; an INN needs a name.
QString CashierSettingsError(const QString &cashierName, const QString &cashierInn);
// The same check before an operation on the session: false, with the
// session holding the refusal, when the cashier may not be used.
bool CheckCashier(TRegisterSession &session, const TCashierInfo &cashier);
