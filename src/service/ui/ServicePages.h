#pragma once

#include <QList>

class TPageFrame;
class TShell;

// The service and maintenance pages.
QList<TPageFrame *> CreateServicePages(TShell &shell);
