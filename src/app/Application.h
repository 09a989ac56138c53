#pragma once

#include <QApplication>
#include <QIcon>
#include <QTranslator>

class TDialogService;

// Qt's own texts (context menus of text fields, file dialogs, standard
// buttons, the month and day names of calendars) in Russian whatever the
// system's locale: the program speaks Russian only. Sets the default locale
// to Russian; the system locale stays what it is. False when the
// translation is not installed.
bool InstallRussianQtTranslation(QTranslator &translator);

// The program's icon in every size it is drawn in (resources/icons, built
// into the program).
QIcon ProgramIcon();

// The program's application object: its icon, Qt's texts in Russian, and every event
// passes through the top-level guard, so an uncaught error is shown and the
// program carries on.
class TApplication final : public QApplication
{
public:
    TApplication(int &argc, char **argv);

    void SetDialogs(TDialogService *dialogs) { FDialogs = dialogs; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    TDialogService *FDialogs = nullptr;
    QTranslator FQtTranslation;
};
