/*
 * Starts one emulator process that serves the given number of registers on loopback, reads one
 * port per register from its standard output, and writes an ini file listing them into a temporary
 * directory. Cli then runs the command-line tool against that file, with its config and data
 * folders redirected into the same directory. The emulator runs until the destructor kills it.
 */
#include "StandInFleet.h"

#include <QFile>
#include <QProcessEnvironment>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

TStandInFleet::TStandInFleet(int registers, int answerDelayMs)
{
    // A listening socket each: more than the usual soft limit of descriptors.
    rlimit limit{};
    // The soft limit is raised to the hard one only when it is lower. This happens before the
    // emulator starts, because a child process inherits the parent's limits.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    FEmulator.start(QStringLiteral(ZORV_EMULATOR_PATH),
                    {u"--port"_s, u"0"_s, u"--registers"_s, QString::number(registers), u"--admin-password"_s,
                     u"bench-30"_s, u"--answer-delay"_s, QString::number(answerDelayMs)});
    QString text = u"[KKTList]\nCount="_s + QString::number(registers) + u'\n';
    for (int i = 1; i <= registers; ++i) {
        // Each wait lasts up to 10 s. The loop ends when a whole line is ready or when a wait
        // times out; on a timeout readLine gets whatever is buffered, which may be empty.
        while (!FEmulator.canReadLine() && FEmulator.waitForReadyRead(10000)) {
        }
        const QString line = QString::fromUtf8(FEmulator.readLine()).trimmed();
        const QString key = u"KKT["_s + QString::number(i) + u"]."_s;
        // The port is the text after the last colon of the emulator's line; a line ending in
        // ":40123" gives Port=40123.
        text += key + u"Name=Касса "_s + QString::number(i) + u'\n' + key + u"IP=127.0.0.1\n"_s + key + u"Port="_s
                + line.section(u':', -1) + u'\n' + key + u"Login=admin\n"_s + key + u"Pass=bench-30\n"_s + key
                + u"ConnPass=Talvoni\n"_s;
    }
    QFile settings(SettingsFile());
    if (settings.open(QIODevice::WriteOnly))
        settings.write(text.toUtf8());
}

TStandInFleet::~TStandInFleet()
{
    // Waiting after kill reaps the process before the QProcess member, and then the directory, are
    // destroyed.
    FEmulator.kill();
    FEmulator.waitForFinished();
}

bool TStandInFleet::Cli(const QStringList &arguments, QByteArray *out) const
{
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, FDir.filePath(u"config"_s));
    environment.insert(u"XDG_DATA_HOME"_s, FDir.filePath(u"data"_s));
    cli.setProcessEnvironment(environment);
    // An empty file name leaves output in the pipe for readAllStandardOutput; the null device
    // discards it when no buffer is given.
    cli.setStandardOutputFile(out ? QString() : QProcess::nullDevice());
    cli.start(QStringLiteral(ZORV_CLI_PATH), QStringList(arguments) << u"--settings"_s << SettingsFile());
    // 1800000 ms is 30 minutes. A timeout or a crash makes the run count as failed, whatever its
    // exit code.
    const bool ended = cli.waitForFinished(1800000) && cli.exitStatus() == QProcess::NormalExit;
    if (out)
        *out = cli.readAllStandardOutput();
    return ended && cli.exitCode() == 0;
}
