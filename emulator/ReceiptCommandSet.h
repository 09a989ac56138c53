#pragma once

class TCommandDispatcher;

// Receipts: "OpenCheck", "AddGoods", "CloseCheck", "GetCheckStatus",
// "RepeatPrint", "ResetCheck".
class TReceiptCommandSet
{
public:
    static void Register(TCommandDispatcher &dispatcher);
};
