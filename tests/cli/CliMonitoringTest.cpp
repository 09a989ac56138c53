// The history handed to the monitoring engines a chain runs, checked by the
// engines themselves from Debian: promtool and node_exporter, the Zabbix
// agent, systemd-analyze, headless Chromium, bash-completion. Each runs on
// files the tool wrote from a history filled by real runs against stand-in
// registers, on loopback only.
#include "CliFleet.h"
#include "PgThrowaway.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Folder of the shipped monitoring files: units, Zabbix parameters and template, and bash
// completion.
const QString Monitoring = QStringLiteral(ZORV_MONITORING_DIR);
// A name that would be markup, a script and a broken label if it were not escaped.
const QString HostileName = uR"(<img src=x onerror=alert(1)>"\ Касса)"_s;

// What a run of another program gave, shaped like TCliOutput.
struct TToolRun
{
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// An empty environment means the child inherits the test's own. A run still going after timeoutMs
// fails the test and is killed.
TToolRun RunTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = {},
                 int timeoutMs = 60000)
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    EXPECT_TRUE(finished) << program.toStdString() << ": " << process.errorString().toStdString();
    if (!finished)
        process.kill();
    return {.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            .Out = QString::fromUtf8(process.readAllStandardOutput()),
            .Err = QString::fromUtf8(process.readAllStandardError())};
}

QString ReadText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened fails the test and reads as empty text.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text.toUtf8());
}

// The program from Debian on the PATH or in the folders; empty when it is
// not installed, and the test says so.
QString Tool(const QString &name, const QStringList &folders = {})
{
    const QString found = QStandardPaths::findExecutable(name);
    // Searches the extra folders only when PATH gives nothing, as for zabbix_agent2 in /usr/sbin.
    return found.isEmpty() && !folders.isEmpty() ? QStandardPaths::findExecutable(name, folders) : found;
}

// Three registers: the first's drive ends in 10 days with its shift open
// 30 hours and its clock 2 minutes ahead, the second has sent everything,
// the third bears a hostile name and is off at the second run.
class CliMonitoringTest : public ::testing::Test
{
protected:
    void FillHistory(const QStringList &db)
    {
        // Kept so that Run can append the same history arguments to every later call.
        Db = db;
        const QDate today = QDate::currentDate();
        Fleet.AddRegister().WithState([&](TRegisterState &state) {
            state.FiscalDrive.ExpiryDate = TDateTime::FromDate(today.addDays(10));
            state.Shift.IsOpen = true;
            state.Shift.LastOpen = TDateTime::FromQDateTime(QDateTime::currentDateTime().addSecs(-30 * 3600));
            state.ClockOffsetSecs = 120;
        });
        Fleet.AddRegister().WithState([&](TRegisterState &state) { state.FiscalDrive.UnsignedDocs = {}; });
        TEmulatorHost &third = Fleet.AddRegister();
        Fleet.WriteSettings();
        // The hostile name is put into the written settings text, because WriteSettings names each
        // entry Касса plus its list number; only entry 3's line matches.
        QString settings = ReadText(Fleet.SettingsFile());
        settings.replace(u"Name=Касса 3"_s, u"Name="_s + HostileName);
        WriteText(Fleet.SettingsFile(), settings);

        // The first health run has all three registers answering and exits 0. The third is then
        // stopped, so the second run exits 1 and the history's latest snapshot has register 3
        // down.
        const TCliOutput first = Fleet.Run(QStringList{u"health"_s, u"--all"_s} << Db);
        ASSERT_EQ(first.ExitCode, 0) << first.Out.toStdString() << first.Err.toStdString();
        third.Stop();
        const TCliOutput second = Fleet.Run(QStringList{u"health"_s, u"--all"_s} << Db);
        ASSERT_EQ(second.ExitCode, 1) << second.Out.toStdString() << second.Err.toStdString();
    }

    // The history arguments go after the caller's, so each call reads the same database.
    TCliOutput Run(QStringList arguments) const { return Fleet.Run(arguments << Db); }

    // Points HOME and XDG_CONFIG_HOME into the fleet folder for programs other than the tool, such
    // as the agent and bash.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_s, Fleet.Path(u"."_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, Fleet.Path(u"config"_s));
        return environment;
    }

    TCliFleet Fleet;
    QStringList Db;
};

// The value of a sample line "name{labels} value" whose labels hold `part`.
std::optional<qint64> Sample(const QString &text, const QString &name, const QString &part)
{
    // Requiring the name followed by { keeps zorv740_shift_open from matching
    // zorv740_shift_open_seconds. The value is the last space-separated field, and the first
    // matching line wins.
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith(name + u'{') && line.contains(part))
            return line.section(u' ', -1).toLongLong();
    return std::nullopt;
}

QString Scrape(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(2000))
        return {};
    // The request is HTTP/1.0, so the server closes after its answer. Reading stops once 5 s pass
    // with nothing new and nothing buffered, and the result holds both headers and body.
    socket.write("GET /metrics HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000) || socket.bytesAvailable() > 0)
        answer += socket.readAll();
    return QString::fromUtf8(answer);
}

quint16 FreePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // The server closes on return, leaving a loopback port that was free a moment ago.
    return server.serverPort();
}

} // namespace

TEST_F(CliMonitoringTest, PromtoolAcceptsTheMetricsAndNodeExporterServesTheirValues)
{
    FillHistory({u"--db"_s, Fleet.Path(u"history.sqlite"_s)});
    const QString folder = Fleet.Path(u"textfile"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + u"/zorv740.prom"_s;
    const TCliOutput metrics = Run({u"metrics"_s, u"--out"_s, file});
    ASSERT_EQ(metrics.ExitCode, 0) << metrics.Err.toStdString();
    const QString text = ReadText(file);
    // The metrics file must appear whole, with no .tmp or other file left beside it.
    EXPECT_FALSE(QFileInfo::exists(file + u".tmp"_s));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"zorv740.prom"_s}) << "no temporary file is left";

    const QString one = u"kkt_num=\""_s + TCliFleet::KktNum(1) + u'"';
    const QString two = u"kkt_num=\""_s + TCliFleet::KktNum(2) + u'"';
    const QString three = u"kkt_num=\""_s + TCliFleet::KktNum(3) + u'"';
    EXPECT_EQ(Sample(text, u"zorv740_up"_s, one), 1);
    EXPECT_EQ(Sample(text, u"zorv740_up"_s, three), 0);
    // An expiry 10 days away gives 10 * 86400 = 864000 seconds.
    EXPECT_EQ(Sample(text, u"zorv740_fn_remaining_seconds"_s, one), 10 * 86400);
    EXPECT_EQ(Sample(text, u"zorv740_unsent_documents"_s, two), 0);
    EXPECT_EQ(Sample(text, u"zorv740_unsent_documents_oldest_age_seconds"_s, two), 0) << "nothing waits";
    // Register 1 still holds unsent documents, and the oldest is expected to be at least 25 days
    // old.
    EXPECT_GE(Sample(text, u"zorv740_unsent_documents_oldest_age_seconds"_s, one).value_or(0), 25 * 86400);
    // The shift opened 30 * 3600 = 108000 s before; 120 s of slack covers the time between filling
    // the history and reading the metrics.
    EXPECT_NEAR(double(Sample(text, u"zorv740_shift_open_seconds"_s, one).value_or(0)), 30 * 3600, 120);
    EXPECT_NEAR(double(Sample(text, u"zorv740_clock_offset_seconds"_s, one).value_or(0)), 120, 3);
    EXPECT_EQ(Sample(text, u"zorv740_shift_open"_s, two), 0);
    EXPECT_EQ(Sample(text, u"zorv740_check_state"_s, one + u",name=\"Касса 1\",address="_s).has_value(), true);
    EXPECT_EQ(Sample(text, u"zorv740_check_state"_s, u"check=\"Срок действия ФН\""_s), 1);
    EXPECT_NEAR(double(Sample(text, u"zorv740_snapshot_timestamp_seconds"_s, two).value_or(0)),
                double(QDateTime::currentSecsSinceEpoch()), 120);
    // In label values the quote and the backslash are escaped as \" and \\, while the angle
    // brackets stay as they are.
    EXPECT_TRUE(text.contains(uR"(name="<img src=x onerror=alert(1)>\"\\ Касса")"_s)) << text.toStdString();

    const QString promtool = Tool(u"promtool"_s);
    if (promtool.isEmpty())
        GTEST_SKIP() << "promtool is not installed (Debian package prometheus; scripts/install-deps.sh)";
    // promtool check metrics reads the exposition text from standard input.
    QProcess check;
    check.setStandardInputFile(file);
    check.start(promtool, {u"check"_s, u"metrics"_s});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();

    const QString exporter = Tool(u"prometheus-node-exporter"_s);
    if (exporter.isEmpty())
        GTEST_SKIP() << "node_exporter is not installed (Debian package prometheus-node-exporter)";
    const quint16 port = FreePort();
    QProcess server;
    // Only the textfile collector runs, reading the folder the metrics were written to.
    server.start(exporter, {u"--web.listen-address=127.0.0.1:"_s + QString::number(port),
                           u"--collector.disable-defaults"_s, u"--collector.textfile"_s,
                           u"--collector.textfile.directory="_s + folder});
    ASSERT_TRUE(server.waitForStarted());
    QString scraped;
    // Polls every 100 ms, at most 100 times, until the served text holds zorv740_up.
    for (int i = 0; i < 100 && !scraped.contains(u"zorv740_up"_s); ++i) {
        QThread::msleep(100);
        scraped = Scrape(port);
    }
    server.terminate();
    server.waitForFinished(5000);
    ASSERT_TRUE(scraped.startsWith(u"HTTP/1.0 200"_s) || scraped.startsWith(u"HTTP/1.1 200"_s))
        << scraped.left(300).toStdString();
    // node_textfile_scrape_error 0 means the exporter parsed the file without error.
    EXPECT_TRUE(scraped.contains(u"\nnode_textfile_scrape_error 0\n"_s)) << server.readAllStandardError().toStdString();
    // Every sample of the file comes back with its value, labels in any order.
    int compared = 0;
    // Comment lines are skipped. A sample line's name is the text before {, and its kkt_num and
    // check values are read between the quotes after each label.
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        const QString name = line.section(u'{', 0, 0);
        const QString kkt = line.section(u"kkt_num=\""_s, 1).section(u'"', 0, 0);
        const QString check = line.contains(u"check=\""_s) ? line.section(u"check=\""_s, 1).section(u'"', 0, 0)
                                                           : QString();
        bool found = false;
        // Values are compared as doubles, so 864000 and 8.64e+05 count as equal.
        for (const QString &served : scraped.split(u'\n'))
            found = found
                    || (served.startsWith(name + u'{') && served.contains(u"kkt_num=\""_s + kkt + u'"')
                        && (check.isEmpty() || served.contains(u"check=\""_s + check + u'"'))
                        // node_exporter writes large values with an exponent
                        && served.section(u' ', -1).toDouble() == line.section(u' ', -1).toDouble());
        EXPECT_TRUE(found) << line.toStdString();
        ++compared;
    }
    // Requiring more than 30 compared samples keeps an almost empty file from passing.
    EXPECT_GT(compared, 30);
}

TEST_F(CliMonitoringTest, TheZabbixAgentAnswersEveryKeyFromTheHistory)
{
    const QString history = Fleet.Path(u"history.sqlite"_s);
    FillHistory({u"--db"_s, history});
    const TCliOutput discovery = Run({u"zabbix"_s, u"discovery"_s});
    ASSERT_EQ(discovery.ExitCode, 0) << discovery.Err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(discovery.Out.toUtf8()).array();
    // Discovery lists one row per register in list order; the hostile name comes back unchanged in
    // {#NAME}.
    ASSERT_EQ(rows.size(), 3) << discovery.Out.toStdString();
    EXPECT_EQ(rows[2].toObject()[u"{#KKTNUM}"_s].toString(), TCliFleet::KktNum(3));
    EXPECT_EQ(rows[2].toObject()[u"{#NAME}"_s].toString(), HostileName);
    EXPECT_TRUE(rows[0].toObject()[u"{#ADDRESS}"_s].toString().startsWith(u"127.0.0.1:"_s));

    // The keys the tool knows, from its own refusal of an unknown one.
    const TCliOutput unknown = Run({u"zabbix"_s, u"get"_s, u"nosuch"_s, u"1"_s});
    EXPECT_EQ(unknown.ExitCode, 2);
    // The key list is read from the refusal message: the text after its key-list label up to the
    // end of that line, split at comma and space.
    const QStringList keys = unknown.Err.section(u"ключи: "_s, 1).section(u'\n', 0, 0).split(u", "_s);
    ASSERT_GE(keys.size(), 10) << unknown.Err.toStdString();
    // Arguments that are paths, shell syntax or empty must be refused with exit code 2.
    for (const QString &bad : {u"../1"_s, u"1;id"_s, u"$(id)"_s, u""_s})
        EXPECT_EQ(Run({u"zabbix"_s, u"get"_s, u"fn.days"_s, bad}).ExitCode, 2) << bad.toStdString();

    // The shipped file stays out of the agent's "*.conf" until copied.
    const QString shipped = Monitoring + u"/zorv740-cli.zabbix.conf.example"_s;
    EXPECT_FALSE(shipped.endsWith(u".conf"_s));
    QString parameters = ReadText(shipped);
    // The installed paths in the parameters are swapped for the built tool and this test's
    // history.
    parameters.replace(u"/usr/bin/zorv740-cli"_s, QStringLiteral(ZORV_CLI_PATH));
    parameters.replace(u"/var/lib/zorv740-fleet/history.sqlite"_s, history);
    WriteText(Fleet.Path(u"zorv740.conf"_s), parameters);
    // A minimal agent configuration that logs to the console, keeps its control socket in the
    // fleet folder and includes the copied parameters.
    WriteText(Fleet.Path(u"agent.conf"_s), u"Hostname=test\nServer=127.0.0.1\nLogType=console\nControlSocket="_s
                                               + Fleet.Path(u"agent.sock"_s) + u"\nInclude="_s
                                               + Fleet.Path(u"zorv740.conf"_s) + u'\n');
    const QString agent = Tool(u"zabbix_agent2"_s, {u"/usr/sbin"_s});
    if (agent.isEmpty())
        GTEST_SKIP() << "zabbix_agent2 is not installed (Debian package zabbix-agent2)";
    // Runs the agent's -t test of one key in the fleet's environment. It returns the text between
    // [s| and the last ], trimmed, followed by any [m| message text; a line ending in [s|10] gives
    // 10.
    const auto test = [&](const QString &key) {
        const TToolRun run = RunTool(agent, {u"-c"_s, Fleet.Path(u"agent.conf"_s), u"-t"_s, key}, Environment());
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        // "key   [s|value]"
        return run.Out.section(u"[s|"_s, 1).section(u']', 0, -2).trimmed() + run.Out.section(u"[m|"_s, 1);
    };
    const QJsonArray agentRows = QJsonDocument::fromJson(test(u"zorv740.discovery"_s).toUtf8()).array();
    // The agent, running the tool through the parameters, must give exactly the rows the tool gave
    // directly.
    EXPECT_EQ(agentRows, rows);
    const QString one = TCliFleet::KktNum(1);
    QMap<QString, QString> values;
    const QString zabbixTemplate = ReadText(Monitoring + u"/zorv740-cli.zabbix-template.yaml"_s);
    for (const QString &key : keys) {
        // Every key must have a UserParameter line and a template item keyed on {#KKTNUM}.
        EXPECT_TRUE(parameters.contains(u"UserParameter=zorv740."_s + key + u"[*],"_s)) << key.toStdString();
        EXPECT_TRUE(zabbixTemplate.contains(u"key: 'zorv740."_s + key + u"[{#KKTNUM}]'"_s)) << key.toStdString();
        values[key] = test(u"zorv740.%1[%2]"_s.arg(key, one));
        // Prints each value so that the run's log shows what the agent answered.
        std::printf("zabbix_agent2 -t zorv740.%s[%s]: %s\n", qPrintable(key), qPrintable(one),
                    qPrintable(values[key]));
    }
    EXPECT_EQ(values[u"answered"_s], u"1"_s);
    EXPECT_EQ(values[u"fn.days"_s], u"10"_s);
    EXPECT_EQ(values[u"state"_s], u"2"_s);
    EXPECT_EQ(values[u"unsent.notifications"_s], u"0"_s);
    EXPECT_NEAR(values[u"clock.offset"_s].toDouble(), 120, 3);
    EXPECT_NEAR(values[u"shift.open.seconds"_s].toDouble(), 30 * 3600, 120);
    // Register 3 was off at the latest run, so answered is 0.
    EXPECT_EQ(test(u"zorv740.answered[%1]"_s.arg(TCliFleet::KktNum(3))), u"0"_s);
    // An argument the tool refuses makes the agent report the item as not supported.
    EXPECT_TRUE(test(u"zorv740.fn.days[1;id]"_s).contains(u"ZBX_NOTSUPPORTED"_s));
}

TEST_F(CliMonitoringTest, SystemdAcceptsTheServiceAndTheTimer)
{
    const QString analyze = Tool(u"systemd-analyze"_s);
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed (Debian package systemd)";
    // As installed: the tool where the unit runs it, the manual page where
    // its Documentation= points.
    const QString units = Fleet.Path(u"units"_s);
    // With man/man1 under the fleet folder and MANPATH pointing there, verify can find the page
    // that the unit's Documentation= names.
    ASSERT_TRUE(QDir().mkpath(units) && QDir().mkpath(Fleet.Path(u"man/man1"_s)));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORV_MAN_DIR "/zorv740-cli.1"), Fleet.Path(u"man/man1/zorv740-cli.1"_s)));
    QStringList arguments = {u"verify"_s};
    for (const QString &name : {u"zorv740-fleet-health.service"_s, u"zorv740-fleet-health.timer"_s}) {
        // Each unit is copied with the installed tool path replaced by the built one, so verify
        // finds the executable.
        WriteText(units + u'/' + name,
                  ReadText(Monitoring + u'/' + name).replace(u"/usr/bin/zorv740-cli"_s, QStringLiteral(ZORV_CLI_PATH)));
        arguments.append(units + u'/' + name);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"MANPATH"_s, Fleet.Path(u"man"_s));
    const TToolRun verify = RunTool(analyze, arguments, environment);
    EXPECT_EQ(verify.ExitCode, 0) << verify.Out.toStdString() << verify.Err.toStdString();
    // verify must exit 0 and print nothing on standard error, not even warnings.
    EXPECT_EQ(verify.Err.trimmed(), QString()) << verify.Err.toStdString();
    // Shipped disabled: only the timer can be enabled, and nothing enables it.
    EXPECT_FALSE(ReadText(Monitoring + u"/zorv740-fleet-health.service"_s).contains(u"[Install]"_s));
    const QString environmentFile = ReadText(Monitoring + u"/zorv740-fleet-health.default"_s);
    // Each variable must start a line other than the first of the default file.
    for (const QString &name : {u"ZORV740_DB="_s, u"ZORV740_SETTINGS="_s, u"ZORV740_METRICS="_s})
        EXPECT_TRUE(environmentFile.contains(u'\n' + name)) << name.toStdString();
}

TEST_F(CliMonitoringTest, TheStatusPageLoadsInChromiumWithEveryRegisterAndItsFilterNarrowsIt)
{
    FillHistory({u"--db"_s, Fleet.Path(u"history.sqlite"_s)});
    const QString folder = Fleet.Path(u"page"_s);
    const TCliOutput dashboard = Run({u"dashboard"_s, u"--out"_s, folder});
    ASSERT_EQ(dashboard.ExitCode, 0) << dashboard.Err.toStdString();
    const QString html = ReadText(folder + u"/index.html"_s);
    // Exactly one script element and no img element, so the hostile name appears only as escaped
    // text.
    EXPECT_EQ(html.count(u"<script"_s), 1);
    EXPECT_FALSE(html.contains(u"<img"_s));
    // No src or href may point to an http, https or protocol-relative address.
    EXPECT_FALSE(QRegularExpression(u"(src|href)=\"(https?:)?//"_s).match(html).hasMatch()) << "nothing from outside";

    const QString chromium = Tool(u"chromium"_s);
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium)";
    // Loads the page headless with a fresh profile each time and returns the DOM after its scripts
    // ran. Console lines on standard error, marked :CONSOLE, are gathered into console.
    const auto dom = [&](const QString &fragment, QString &console) {
        QTemporaryDir profile;
        const TToolRun run = RunTool(
            chromium,
            {u"--headless"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--disable-quic"_s, u"--no-first-run"_s,
             u"--disable-background-networking"_s, u"--disable-component-update"_s, u"--disable-sync"_s,
             u"--user-data-dir="_s + profile.path(), u"--enable-logging=stderr"_s, u"--v=0"_s, u"--dump-dom"_s,
             QUrl::fromLocalFile(folder + u"/index.html"_s).toString() + fragment},
            {}, 120000);
        console.clear();
        for (const QString &line : run.Err.split(u'\n'))
            if (line.contains(u":CONSOLE"_s))
                console += line + u'\n';
        return run.Out;
    };
    QString console;
    const QString all = dom(QString(), console);
    EXPECT_EQ(console, QString()) << "the page says nothing on the console: no error, no refused script";
    // Each register's factory number appears in its own table cell.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(all.contains(u"<td>"_s + TCliFleet::KktNum(i) + u"</td>"_s)) << i;
    EXPECT_EQ(all.count(u"<tr data-state="_s), 3);
    // Rows minus hidden rows: without a fragment, all three rows are shown.
    EXPECT_EQ(all.count(u"<tr data-state="_s) - all.count(QRegularExpression(u"<tr data-state=[^>]* hidden"_s)), 3);
    // The name shows escaped with &lt; and &gt;, so the markup was never parsed as an element.
    EXPECT_TRUE(all.contains(u"&lt;img src=x onerror=alert(1)&gt;\"\\ Касса"_s)) << "the name is text";
    EXPECT_TRUE(all.contains(u"не ответила"_s));
    EXPECT_TRUE(all.contains(u"<b id=\"shown\">3</b>"_s));

    // A fragment with register 2's factory number narrows the table to that row and the shown
    // count to 1.
    const QString narrowed = dom(u"#"_s + TCliFleet::KktNum(2), console);
    EXPECT_EQ(console, QString());
    EXPECT_EQ(narrowed.count(QRegularExpression(u"<tr data-state=[^>]* hidden"_s)), 2) << "two of three hidden";
    EXPECT_TRUE(narrowed.contains(u"<b id=\"shown\">1</b>"_s));
}

TEST_F(CliMonitoringTest, BashCompletesCommandsOptionsAndRegisterNames)
{
    const QString completion = u"/usr/share/bash-completion/bash_completion"_s;
    if (!QFileInfo::exists(completion))
        GTEST_SKIP() << "bash-completion is not installed (Debian package bash-completion)";
    Fleet.AddRegister();
    Fleet.AddRegister();
    Fleet.WriteSettings();
    const auto complete = [&](const QString &line) {
        // The script sources bash-completion and the tool's completion file, then builds
        // COMP_LINE, COMP_WORDS and COMP_CWORD from the line. It adds an empty word after a
        // trailing space so the next word is completed, calls _zorv740_cli and prints COMPREPLY
        // one entry per line.
        const QString script =
            u"source \"$1\"; source \"$2\"; COMP_LINE=\"$3\"; COMP_POINT=${#COMP_LINE}; eval \"COMP_WORDS=($3)\"; "
            u"[[ $3 == *' ' ]] && COMP_WORDS+=(''); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _zorv740_cli; "
            u"printf '%s\\n' \"${COMPREPLY[@]}\""_s;
        QProcessEnvironment environment = Environment();
        environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s); // names quoted as they are, not as bytes
        // The built tool's folder goes first on PATH, so a call to the tool's name from the
        // completion finds the built one.
        environment.insert(u"PATH"_s, QFileInfo(QStringLiteral(ZORV_CLI_PATH)).absolutePath() + u':'
                                          + environment.value(u"PATH"_s));
        const TToolRun run = RunTool(u"bash"_s,
                                     {u"-c"_s, script, u"bash"_s, completion,
                                      Monitoring + u"/zorv740-cli.bash-completion"_s, line},
                                     environment);
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        return run.Out.split(u'\n', Qt::SkipEmptyParts);
    };
    EXPECT_EQ(complete(u"zorv740-cli h"_s), QStringList({u"health"_s, u"history"_s}));
    EXPECT_EQ(complete(u"zorv740-cli da"_s), QStringList({u"dashboard"_s}));
    EXPECT_EQ(complete(u"zorv740-cli metrics --o"_s), QStringList({u"--out"_s}));
    EXPECT_TRUE(complete(u"zorv740-cli health --"_s).contains(u"--kkt-file"_s));
    // Names are read from the settings file named on the line, and the space in each comes back
    // escaped.
    EXPECT_EQ(complete(u"zorv740-cli status --settings "_s + Fleet.SettingsFile() + u" --kkt Ка"_s),
              QStringList({uR"(Касса\ 1)"_s, uR"(Касса\ 2)"_s}));
}

TEST(CliMonitoringPostgres, TheMetricsOfAHistoryOnPostgresqlTellWhoDidNotAnswer)
{
    if (TPgThrowaway::FindBinDir().isEmpty())
        GTEST_SKIP() << "PostgreSQL is not installed";
    // A temporary PostgreSQL server, with a fleet database for the history.
    TPgThrowaway server;
    ASSERT_TRUE(server.Start()) << server.ErrorText().toStdString();
    QString uri;
    ASSERT_TRUE(server.CreateDatabase(u"fleet"_s, uri)) << server.ErrorText().toStdString();
    TCliFleet fleet;
    fleet.AddRegister();
    TEmulatorHost &off = fleet.AddRegister();
    fleet.WriteSettings();
    // A health run with both registers answering succeeds.
    ASSERT_EQ(fleet.Run({u"health"_s, u"--all"_s, u"--db"_s, uri}).ExitCode, 0);
    off.Stop();
    // A status run exits 1 once register 2 is off.
    ASSERT_EQ(fleet.Run({u"status"_s, u"--all"_s, u"--db"_s, uri}).ExitCode, 1);
    const QString file = fleet.Path(u"fleet.prom"_s);
    ASSERT_EQ(fleet.Run({u"metrics"_s, u"--db"_s, uri, u"--out"_s, file}).ExitCode, 0);
    const QString text = ReadText(file);
    EXPECT_EQ(Sample(text, u"zorv740_up"_s, TCliFleet::KktNum(1)), 1);
    EXPECT_EQ(Sample(text, u"zorv740_up"_s, TCliFleet::KktNum(2)), 0);
    // The status run is the first's latest: it has no verdict to export.
    EXPECT_FALSE(Sample(text, u"zorv740_health_state"_s, TCliFleet::KktNum(1)));
    EXPECT_EQ(Sample(text, u"zorv740_health_state"_s, TCliFleet::KktNum(2)), 2);
}
