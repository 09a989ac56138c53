#pragma once

#include <QList>

class TPageFrame;
class TShell;

// The pages of the fiscal operations: registration, shift and cash, the
// fiscal drive's reports.
QList<TPageFrame *> CreateFiscalPages(TShell &shell);
