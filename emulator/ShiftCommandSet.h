#pragma once

class TCommandDispatcher;

// Shifts, cash and the reports and documents of the fiscal drive:
// "OpenShift", "CloseShift", "BringMoney", "WithdrawMoney",
// "ReportStatusOfSettlements", "PrintReport", "PrintDocFromFN",
// "GetFnDocument", "ReportFnRegistration".
class TShiftCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);
};
