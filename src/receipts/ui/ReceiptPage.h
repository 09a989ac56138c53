#pragma once

#include "app/shell/PageFrame.h"

class TMemo;
class TShell;

// "Кассовый чек": receipts opened, filled and closed from the program.
class TReceiptPage final : public TPageFrame
{
public:
    explicit TReceiptPage(TShell &shell);

private:
    TShell &FShell;
    TMemo *FReceiptMemo;
};
