#pragma once

#include "shell/DialogService.h"

#include <QObject>

// The dialog service of the running program: Qt message boxes with Russian
// button texts, file dialogs and the program's dialogs over the active
// window, shown with the normal cursor even during an operation. Folders
// open through xdg-open; when that fails the user is shown the folder's
// path.
class TMessageBoxDialogs final : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override;
    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons) override;
    QString OpenFileName(const TFileDialogSpec &spec) override;
    QString SaveFileName(const TFileDialogSpec &spec) override;
    void OpenFolder(const QString &path) override;
    bool ExecDialog(QDialog &dialog) override;

    // The program that shows a folder (xdg-open when empty).
    void SetFolderLauncher(const QString &program) { FFolderLauncher = program; }

private:
    QString FFolderLauncher;
    QObject FLaunches; // the running launchers
};
