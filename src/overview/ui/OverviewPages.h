#pragma once

#include <QList>

class TPageFrame;
class TShell;

// The overview of every register of the list.
QList<TPageFrame *> CreateOverviewPages(TShell &shell);
