/*
 * Runs the command-line tool against emulated registers on loopback. Start launches an emulator
 * whose factory number comes from its list place, and the Add methods record each entry's port and
 * password. WriteSettings turns those entries into the settings file, and Run starts the tool with
 * that file and with home and XDG folders inside the temporary folder. Registers must be added
 * before WriteSettings, which reads the entries at that moment.
 */
#include "CliFleet.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>

#include <gtest/gtest.h>

QList<QJsonObject> TCliOutput::JsonLines() const
{
    QList<QJsonObject> lines;
    // Empty lines are skipped; a line that is not a JSON object adds an empty object instead of
    // failing.
    for (const QString &line : Out.split(u'\n', Qt::SkipEmptyParts))
        lines.append(QJsonDocument::fromJson(line.toUtf8()).object());
    return lines;
}

TCliFleet::TCliFleet() = default;
TCliFleet::~TCliFleet() = default;

QString TCliFleet::KktNum(int number)
{
    // Pads the number to four digits after the prefix, so 3 gives 07400000000003.
    return QStringLiteral("0740000000%1").arg(number, 4, 10, QLatin1Char('0'));
}

TEmulatorHost &TCliFleet::Start(int number, const QString &password)
{
    TEmulatorOptions options;
    options.AdminPassword = password;
    options.RestartMs = 0;
    auto host = std::make_unique<TEmulatorHost>(options);
    host->WithState([number](TRegisterState &state) { state.Identity.KktNum = KktNum(number); });
    QString error;
    // A failed start only fails the test; the host is still kept and returned.
    EXPECT_TRUE(host->Start(&error)) << error.toStdString();
    FHosts.push_back(std::move(host));
    return *FHosts.back();
}

TEmulatorHost &TCliFleet::AddRegister()
{
    // The list number is the entry count plus one, stopped entries included, so the factory number
    // matches the 1-based KKT[n] key.
    TEmulatorHost &host = Start(int(FEntries.size() + 1), Password);
    FEntries.push_back({.Port = host.Port(), .Pass = Password});
    return host;
}

TEmulatorHost &TCliFleet::AddWrongPasswordRegister()
{
    // The register itself takes Password; only the entry written to the settings differs.
    TEmulatorHost &host = Start(int(FEntries.size() + 1), Password);
    FEntries.push_back({.Port = host.Port(), .Pass = QStringLiteral("Wrong-1234")});
    return host;
}

void TCliFleet::AddStoppedRegister()
{
    // The server closes when it leaves scope, so the entry names a port where nothing listens.
    QTcpServer server; // a port that was free a moment ago and nobody takes
    server.listen(QHostAddress::LocalHost);
    FEntries.push_back({.Port = server.serverPort(), .Pass = Password});
}

void TCliFleet::WriteSettings(const QString &extra)
{
    // Entries are numbered from 1 in the KKT[n]. keys, with Count set to the entry count.
    QString text = QStringLiteral("[KKTList]\nCount=%1\n").arg(FEntries.size());
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const QString key = QStringLiteral("KKT[%1].").arg(i + 1);
        text += key + QStringLiteral("Name=Касса %1\n").arg(i + 1) + key + QStringLiteral("IP=127.0.0.1\n") + key
                + QStringLiteral("Port=%1\n").arg(FEntries[i].Port) + key + QStringLiteral("Login=admin\n") + key
                + QStringLiteral("Pass=") + FEntries[i].Pass + u'\n' + key + QStringLiteral("ConnPass=Talvoni\n");
    }
    // extra follows the Cashier section, so it can add keys there or open further sections.
    text += QStringLiteral("[Cashier]\nName=Иванов И.И.\n") + extra;
    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

TCliOutput TCliFleet::Run(const QStringList &arguments, const QString &inputFile) const
{
    QProcess process;
    if (!inputFile.isEmpty())
        process.setStandardInputFile(inputFile);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), FDir.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), Path(QStringLiteral("data")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(ZORV_CLI_PATH), QStringList(arguments) << QStringLiteral("--settings") << SettingsFile());
    // Waits up to two minutes; a crash or kill reports -1 instead of the exit code.
    EXPECT_TRUE(process.waitForFinished(120000)) << process.errorString().toStdString();
    return {.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            .Out = QString::fromUtf8(process.readAllStandardOutput()),
            .Err = QString::fromUtf8(process.readAllStandardError())};
}
