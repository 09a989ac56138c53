#include "cli/Cli.h"

#include <QCoreApplication>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The program's name, so that the settings, the passwords' key and the
    // data folder are those of the window program.
    QCoreApplication::setApplicationName(QStringLiteral("zorv740svc"));
    const TProgramPaths paths = TProgramPaths::Resolve(
        QCoreApplication::applicationDirPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return RunCli(paths, QCoreApplication::arguments());
}
