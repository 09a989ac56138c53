#include "app/Application.h"

#include "app/logic/TopLevelGuard.h"

#include <QLibraryInfo>
#include <QLocale>

bool InstallRussianQtTranslation(QTranslator &translator)
{
    if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Without it the program still runs; only Qt's own texts stay English.
    InstallRussianQtTranslation(FQtTranslation);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    if (!FDialogs)
        return QApplication::notify(receiver, event);
    return RunGuarded(*FDialogs, [&] { return QApplication::notify(receiver, event); });
}
