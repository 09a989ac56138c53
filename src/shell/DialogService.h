#pragma once

#include "common/ByName.h"

#include <QString>

class QDialog;

enum TMessageIcon { miInformation, miWarning, miError, miQuestion };
enum TDialogButtons { dbOk, dbOkCancel, dbYesNo, dbYesNoCancel };
enum TDialogAnswer { daOk, daCancel, daYes, daNo };

// A file-open or file-save dialog as the page asks for it.
struct TFileDialogSpec
{
    TByName ByName = TByName();
    QString Title = {};
    QString Directory = {};     // where the dialog starts
    QString FileName = {};      // the proposed name (save dialogs)
    QString Filter = {};        // e.g. "Файлы регистрации (*.ini);;Все файлы (*)"
    QString DefaultSuffix = {}; // appended when the user types a name without one
};

// Every modal interaction of the program goes through this: message boxes,
// questions, file dialogs, opening a folder and the program's own dialogs.
// Tests answer from a script instead of a person.
class TDialogService
{
public:
    virtual ~TDialogService() = default;

    virtual void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) = 0;
    virtual TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon,
                              TDialogButtons buttons) = 0;

    // The chosen file; empty when the user cancelled. A save dialog asks
    // before an existing file is overwritten.
    virtual QString OpenFileName(const TFileDialogSpec &spec) = 0;
    virtual QString SaveFileName(const TFileDialogSpec &spec) = 0;

    // Shows the folder in the desktop's file browser. When no browser can
    // be started the user is told the folder's path instead.
    virtual void OpenFolder(const QString &path) = 0;

    // Runs one of the program's own dialogs modally; true when accepted.
    virtual bool ExecDialog(QDialog &dialog) = 0;
};
