#pragma once

#include <QList>

class TPageFrame;
class TShell;

// "Параметры ККТ" and its six pages of the register's configuration.
QList<TPageFrame *> CreateConfigPages(TShell &shell);
