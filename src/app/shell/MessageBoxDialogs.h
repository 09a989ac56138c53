#pragma once

#include "app/logic/DialogService.h"

// The dialog service of the running program: Qt message boxes, file dialogs
// and the program's dialogs over the active window, shown with the normal
// cursor even during an operation.
class TMessageBoxDialogs final : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override;
    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons) override;
    QString OpenFileName(const TFileDialogSpec &spec) override;
    QString SaveFileName(const TFileDialogSpec &spec) override;
    void OpenFolder(const QString &path) override;
    bool ExecDialog(QDialog &dialog) override;
};
