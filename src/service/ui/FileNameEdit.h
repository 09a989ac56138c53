#pragma once

#include "common/ByName.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;
class TShell;

// A file-name field of the service page with its browse button. The path
// the user picks is remembered in the settings at once ("Files" section).
class TFileNameEdit final : public QWidget
{
public:
    struct TSpec
    {
        TByName ByName = TByName();
        QString Name = {};        // object name of the field
        QString DialogTitle = {};
        QString Hint = {};
        QString Filter = {};
        QString SettingsKey = {}; // key in the "Files" section
    };

    TFileNameEdit(TShell &shell, const TSpec &spec, QWidget *parent = nullptr);

    QLineEdit *Edit() const { return FEdit; }
    QString Text() const;
    void SetText(const QString &text);
    // Factory mode: read-only on a grey background, no browse button.
    void SetLocked(bool locked);
    // The field's text trimmed and without double quotes, put back.
    QString CleanText();
    // Selects the text and moves the focus there (after a refusal).
    void FocusText();

    void BrowseButtonClick();

private:
    void AfterDialog(const QString &path);

    TShell &FShell;
    TSpec FSpec;
    QLineEdit *FEdit;
    QToolButton *FBrowseButton;
};
