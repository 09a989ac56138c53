/*
 * Runs a private PostgreSQL server for one test. Start finds the newest installed tool folder,
 * makes a cluster with initdb in a "data" folder inside the temporary folder, then starts it with
 * pg_ctl, with the socket in that folder and no TCP listening. Every tool call goes through
 * RunTool, which under root runs the server-side tools as the "postgres" user, waits up to a
 * minute, and leaves the tool's output in ErrorText on failure. CreateDatabase needs a started
 * server, and the destructor stops the server only when Start succeeded.
 */
#include "PgThrowaway.h"

#include <QDir>
#include <QProcess>
#include <QUrl>
#include <QVersionNumber>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString User = u"fleet"_s;
const QString ServerUser = u"postgres"_s;
constexpr int ToolTimeoutMs = 60000;

bool IsRoot()
{
    return geteuid() == 0;
}

QString DataDir(const QTemporaryDir &folder)
{
    return folder.filePath(u"data"_s);
}

} // namespace

TPgThrowaway::~TPgThrowaway()
{
    if (FRunning)
        RunTool(u"pg_ctl"_s, {u"-D"_s, DataDir(FFolder), u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s}, true);
}

// Version folders are compared as QVersionNumber, so "16" beats "9" where a string comparison
// would not; a folder lacking either initdb or pg_ctl is skipped.
QString TPgThrowaway::FindBinDir()
{
    const QDir root(u"/usr/lib/postgresql"_s);
    QString newest;
    QVersionNumber newestVersion;
    for (const QString &version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir bin(root.filePath(version + u"/bin"_s));
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (bin.exists(u"initdb"_s) && bin.exists(u"pg_ctl"_s) && number > newestVersion) {
            newest = bin.path();
            newestVersion = number;
        }
    }
    return newest;
}

bool TPgThrowaway::Start()
{
    FBinDir = FindBinDir();
    if (FBinDir.isEmpty()) {
        FErrorText = u"PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)"_s;
        return false;
    }
    if (!FFolder.isValid()) {
        FErrorText = u"cannot make a temporary folder: "_s + FFolder.errorString();
        return false;
    }
    // initdb refuses root: the folder goes to the server's user, who must
    // reach it through /tmp; root, the client, reaches the socket anyway.
    if (IsRoot()) {
        const passwd *server = getpwnam(ServerUser.toLocal8Bit().constData());
        if (!server || chown(QFile::encodeName(FFolder.path()).constData(), server->pw_uid, server->pw_gid) != 0) {
            FErrorText = u"running as root, the folder cannot be handed to the \"postgres\" system user"_s;
            return false;
        }
    }
    const QString folder = FFolder.path();
    // FRunning is true only when both tools succeed; a failed initdb skips pg_ctl. The -w flag
    // makes pg_ctl wait until the server accepts connections, and listen_addresses='' leaves only
    // the socket named by -k.
    FRunning = RunTool(u"initdb"_s,
                       {u"-D"_s, DataDir(FFolder), u"-A"_s, u"trust"_s, u"-U"_s, User, u"-E"_s, u"UTF8"_s,
                        u"--locale=C"_s, u"--no-sync"_s},
                       true)
        && RunTool(u"pg_ctl"_s,
                   {u"-D"_s, DataDir(FFolder), u"-l"_s, FFolder.filePath(u"server.log"_s), u"-w"_s, u"-o"_s,
                    u"-k '%1' -p %2 -c listen_addresses='' -c fsync=off -c synchronous_commit=off"_s.arg(folder, QString::number(Port)),
                    u"start"_s},
                   true);
    return FRunning;
}

bool TPgThrowaway::CreateDatabase(const QString &name, QString &uri)
{
    if (!FRunning) {
        FErrorText = u"the server is not running"_s;
        return false;
    }
    // createdb runs as the calling user and reaches the server by giving the socket folder as
    // host; trust authentication asks it for no password.
    if (!RunTool(u"createdb"_s, {u"-h"_s, FFolder.path(), u"-p"_s, QString::number(Port), u"-U"_s, User, name}, false))
        return false;
    uri = Uri(name);
    return true;
}

QString TPgThrowaway::Uri(const QString &database) const
{
    // Concatenated: the encoded folder's "%2F" would take a later arg().
    return u"postgresql://"_s + User + u'@' + QString::fromLatin1(QUrl::toPercentEncoding(FFolder.path())) + u':'
        + QString::number(Port) + u'/' + database;
}

bool TPgThrowaway::RunTool(const QString &tool, const QStringList &arguments, bool asServerUser)
{
    QProcess process;
    process.setWorkingDirectory(FFolder.path()); // the server's user may not enter ours
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString program = FBinDir + u'/' + tool;
    // The switch to runuser applies only under root, since initdb refuses to run as root.
    if (asServerUser && IsRoot())
        process.start(u"runuser"_s, QStringList{u"-u"_s, ServerUser, u"--"_s, program} + arguments);
    else
        process.start(program, arguments);
    // A tool still running after the timeout is killed. Its error text joins QProcess's
    // errorString with the merged stdout and stderr.
    const bool finished = process.waitForFinished(ToolTimeoutMs);
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    if (!finished)
        process.kill();
    FErrorText = u"%1 failed: %2 %3"_s.arg(tool, process.errorString(), QString::fromLocal8Bit(process.readAll()));
    return false;
}
