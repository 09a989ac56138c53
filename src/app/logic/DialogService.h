#pragma once

#include <QString>

enum TMessageIcon { miInformation, miWarning, miError, miQuestion };
enum TDialogButtons { dbOk, dbOkCancel, dbYesNo, dbYesNoCancel };
enum TDialogAnswer { daOk, daCancel, daYes, daNo };

// Every message box of the program goes through this, so tests can answer
// them from a script instead of a person.
class TDialogService
{
public:
    virtual ~TDialogService() = default;

    virtual void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) = 0;
    virtual TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon,
                              TDialogButtons buttons) = 0;
};
