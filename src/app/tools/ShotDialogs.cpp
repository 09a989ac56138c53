/*
 * Answers the dialog service with no user present. Messages go to stderr. Questions, file names
 * and modal dialogs are taken from queues that a shot fills beforehand, front first, one entry per
 * request.
 */
#include "app/tools/Shots.h"

#include "app/MainForm.h"

#include <QDialog>
#include <QPushButton>

#include <cstdio>

void TShotDialogs::ShowMessage(const QString &caption, const QString &text, TMessageIcon)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
}

TDialogAnswer TShotDialogs::Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons)
{
    ShowMessage(caption, text, icon);
    // An exhausted queue cancels the question rather than stopping the shot.
    if (Answers.empty())
        return daCancel;
    const TDialogAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
}

QString TShotDialogs::OpenFileName(const TFileDialogSpec &spec)
{
    // Open and save draw from the one FileNames queue, so names are consumed in call order
    // whichever kind of dialog asks.
    return SaveFileName(spec);
}

QString TShotDialogs::SaveFileName(const TFileDialogSpec &)
{
    if (FileNames.empty())
        return QString();
    const QString name = FileNames.front();
    FileNames.pop_front();
    return name;
}

void TShotDialogs::OpenFolder(const QString &path)
{
    std::fprintf(stderr, "folder: %s\n", qPrintable(path));
}

bool TShotDialogs::ExecDialog(QDialog &dialog)
{
    // With no script, the dialog is never shown and false is returned.
    if (DialogScripts.empty())
        return false;
    // The dialog is shown before the observer and the script run, so they see a laid-out widget.
    // It is hidden afterwards instead of being exec'd, so nothing blocks.
    dialog.show();
    if (DialogShown)
        DialogShown(dialog);
    DialogScripts.front()(dialog);
    DialogScripts.pop_front();
    dialog.hide();
    return true;
}

void ClickButton(TMainForm &form, const QString &name)
{
    if (auto *button = form.findChild<QPushButton *>(name))
        button->click();
    else
        std::fprintf(stderr, "no button %s\n", qPrintable(name));
}
