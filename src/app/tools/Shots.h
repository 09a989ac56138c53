#pragma once

#include "shell/DialogService.h"

#include <QList>
#include <QString>

#include <deque>
#include <functional>

class TEmulatorHost;
class TMainForm;
class QDialog;
class QWidget;

// Nobody is there to answer: a shot scripts the answers it needs in
// advance; anything unscripted is cancelled and printed to the terminal.
class TShotDialogs final : public TDialogService
{
public:
    void ShowMessage(const QString &caption, const QString &text, TMessageIcon icon) override;
    TDialogAnswer Ask(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons) override;
    QString OpenFileName(const TFileDialogSpec &spec) override;
    QString SaveFileName(const TFileDialogSpec &spec) override;
    void OpenFolder(const QString &path) override;
    bool ExecDialog(QDialog &dialog) override;

    std::deque<TDialogAnswer> Answers;
    std::deque<QString> FileNames;
    // Fills the dialog's fields; the dialog is then accepted.
    std::deque<std::function<void(QDialog &)>> DialogScripts;
    // Told of every dialog as it comes up, before its script runs.
    std::function<void(QDialog &)> DialogShown;
};

// What a shot may use to prepare its picture.
struct TShotRig
{
    TMainForm &Form;
    TEmulatorHost &Host;
    TShotDialogs &Dialogs;
    QString WorkDir; // a scratch directory with a trailing separator
    QString OutputDir; // where the pictures go, for a shot that also leaves a file there
};

// One picture: the page with the tag is selected, then Prepare runs (clicks
// buttons, opens a dialog) and returns the widget to render; nullptr
// renders the main window.
struct TShot
{
    QString Name;
    int Tag;
    std::function<QWidget *(TShotRig &)> Prepare;
};

// The shots of each folder's pages.
QList<TShot> AppShots();
QList<TShot> FiscalShots();
QList<TShot> ReceiptShots();
QList<TShot> ConfigShots();
QList<TShot> ServiceShots();
QList<TShot> HealthShots();
QList<TShot> OverviewShots();

// Clicks the push button with the object name somewhere in the window.
void ClickButton(TMainForm &form, const QString &name);

// Every shot of every folder, in the order of the tree.
QList<TShot> AllShots();

// How the window is looked at. Docs is the documentation's picture (a
// roomy window); the others are what a user meets: the program's own size
// when nothing is saved, the smallest the window allows, a 12 pt font. A
// scale factor cannot change inside a process: a scaled look is Default
// run with QT_SCALE_FACTOR set (scripts/screenshots.sh --looks).
enum class TShotLook { Docs, Default, Minimum, Font12 };

// "docs", "default", "minimum", "font12"; false for anything else.
bool ParseShotLook(const QString &text, TShotLook &look);

// Runs one shot from scratch (a fresh stand-in register, settings file and
// window) and hands the widget it shows to `use`, which returns false when
// what it found is wrong. False with `error` set when the shot could not
// run or `use` refused. A shot that leaves a file puts it in `outputDir`.
// `dialogShown` is told of every dialog the shot opens on its way.
bool RunShot(const TShot &shot, TShotLook look, const QString &outputDir, const std::function<bool(QWidget &)> &use,
             QString &error, const std::function<void(QDialog &)> &dialogShown = {});
