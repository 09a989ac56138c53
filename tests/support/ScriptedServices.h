#pragma once

#include "shell/DialogService.h"
#include "shell/UiWaiter.h"

#include <QDialog>
#include <QList>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

struct TShownMessage
{
    QString Caption;
    QString Text;
    TMessageIcon Icon;
};

// Every modal interaction answered from a script; a question, file dialog
// or dialog nobody scripted fails the test instead of waiting for a person.
class TScriptedDialogs : public TDialogService
{
public:
    // Plays the user in front of one of the program's dialogs: sets its
    // fields and presses its buttons. The dialog counts as accepted when
    // the script accepted it.
    using TDialogScript = std::function<void(QDialog &)>;

    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override
    {
        Messages.append({caption, text, icon});
    }

    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons) override
    {
        Messages.append({caption, text, icon});
        if (Answers.empty()) {
            ADD_FAILURE() << "unanswered question: " << text.toStdString();
            return daCancel;
        }
        const TDialogAnswer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    QString OpenFileName(const TFileDialogSpec &spec) override { return NextFileName(spec); }
    QString SaveFileName(const TFileDialogSpec &spec) override { return NextFileName(spec); }

    void OpenFolder(const QString &path) override { OpenedFolders.append(path); }

    bool ExecDialog(QDialog &dialog) override
    {
        ShownDialogs.append(dialog.objectName());
        if (DialogScripts.empty()) {
            ADD_FAILURE() << "unscripted dialog: " << dialog.objectName().toStdString();
            return false;
        }
        const TDialogScript script = DialogScripts.front();
        DialogScripts.pop_front();
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        script(dialog);
        const bool accepted = dialog.result() == QDialog::Accepted;
        dialog.hide();
        return accepted;
    }

    // The texts shown so far, in order.
    QStringList Texts() const
    {
        QStringList texts;
        for (const TShownMessage &message : Messages)
            texts.append(message.Text);
        return texts;
    }

    QList<TShownMessage> Messages;
    std::deque<TDialogAnswer> Answers;
    // Answers of file dialogs; an empty name is a cancelled dialog.
    std::deque<QString> FileNames;
    QList<TFileDialogSpec> FileDialogs;
    QStringList OpenedFolders;
    std::deque<TDialogScript> DialogScripts;
    QStringList ShownDialogs;

private:
    QString NextFileName(const TFileDialogSpec &spec)
    {
        FileDialogs.append(spec);
        if (FileNames.empty()) {
            ADD_FAILURE() << "unanswered file dialog: " << spec.Title.toStdString();
            return QString();
        }
        const QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

// Pauses are noted, not waited; exchanges still run off the test's thread.
class TInstantWaiter : public TUiWaiter
{
public:
    void Pause(int ms) override
    {
        Pauses.append(ms);
        if (OnPause)
            OnPause(ms);
    }
    QList<int> Pauses;
    // What the user does during a pause (e.g. pressing a stop button).
    std::function<void(int)> OnPause;
};
