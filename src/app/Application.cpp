#include "app/Application.h"

#include "shell/TopLevelGuard.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

bool InstallRussianQtTranslation(QTranslator &translator)
{
    // The names of months and days in Qt's calendars and file dialogs.
    // Amounts and the separators of results follow the system's regional
    // settings, which the program asks for explicitly (QLocale::system()).
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/zorv740svc-%1.png").arg(size), QSize(size, size));
    return icon;
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Without it the program still runs; only Qt's own texts stay English.
    InstallRussianQtTranslation(FQtTranslation);
    // The main window, the dialogs and the about box take it from here.
    setWindowIcon(ProgramIcon());
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    if (!FDialogs)
        return QApplication::notify(receiver, event);
    return RunGuarded(*FDialogs, [&] { return QApplication::notify(receiver, event); });
}
