#pragma once

#include "shell/ui/Operation.h"

#include <QStringList>

class TShell;

// What a read shows: the memo's lines and the factory number it told.
struct TMemoReadResult
{
    QStringList Lines;
    QString KktNum;
};

using TMemoReadPresenter = std::function<TMemoReadResult(TQZFRZorv740Protocol &)>;

// The read-and-show operation of the information views: "Чтение ..." in
// the memo, one command, then the presented lines after an empty line and
// the factory number in the status bar.
void ReadIntoMemo(TShell &shell, TMemo *memo, const QList<QWidget *> &lockSet, const TCommand &command,
                  const TMemoReadPresenter &present);
