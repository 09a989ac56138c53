#pragma once

#include <QList>

class TPageFrame;
class TShell;

// The pages of receipts and marking codes.
QList<TPageFrame *> CreateReceiptPages(TShell &shell);
