/*
 * Picks where the program keeps its data: beside the executable when that folder is writable, else
 * in the user's data folder, which is created first. Both paths end with a slash.
 */
#include "app/logic/ProgramPaths.h"

#include "common/AppHelper.h"

#include <QDir>

namespace {

QString WithSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

} // namespace

TProgramPaths TProgramPaths::Resolve(const QString &executableDir, const QString &userDataDir)
{
    TProgramPaths paths;
    paths.ProgramDir = WithSeparator(executableDir);
    if (TAppHelper::CheckAccessWriteToDir(executableDir)) {
        paths.DataDir = paths.ProgramDir;
    } else {
        QDir().mkpath(userDataDir);
        paths.DataDir = WithSeparator(userDataDir);
    }
    return paths;
}
