#pragma once

#include "app/logic/DialogService.h"

// The dialog service of the running program: Qt message boxes over the
// active window, shown with the normal cursor even during an operation.
class TMessageBoxDialogs final : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override;
    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons) override;
};
