#pragma once

#include <QList>

class TPageFrame;
class TShell;

// The register check page.
QList<TPageFrame *> CreateHealthPages(TShell &shell);
