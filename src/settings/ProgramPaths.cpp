#include "settings/ProgramPaths.h"

#include "common/AppHelper.h"

#include <QDir>

namespace {

QString WithSeparator(const QString &dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

// A program installed by the system (a package under /usr, a vendor tree
// under /opt) is never written into, even where the user could (root):
// its folder belongs to the package manager.
bool IsInstalledProgram(const QString &executableDir)
{
    const QString dir = QDir::cleanPath(executableDir);
    for (const QString &root : {QStringLiteral("/usr"), QStringLiteral("/opt")})
        if (dir == root || dir.startsWith(root + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

TProgramPaths TProgramPaths::Resolve(const QString &executableDir, const QString &userDataDir)
{
    TProgramPaths paths;
    paths.ProgramDir = WithSeparator(executableDir);
    if (!IsInstalledProgram(executableDir) && TAppHelper::CheckAccessWriteToDir(executableDir)) {
        paths.DataDir = paths.ProgramDir;
    } else {
        QDir().mkpath(userDataDir);
        paths.DataDir = WithSeparator(userDataDir);
    }
    return paths;
}
