#pragma once

#include "emulator/EmulatorHost.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// What one run of zorv740-cli gave.
struct TCliOutput
{
    int ExitCode = -1;
    QString Out;
    QString Err;

    // The lines of standard output parsed as JSON, one object each.
    QList<QJsonObject> JsonLines() const;
};

// Stand-in registers on loopback and a settings file listing them, in a
// folder of the test's own that also holds the passwords' key and the
// data folder of the command-line tool, which runs as a child process.
class TCliFleet
{
public:
    // The admin password of every register and of the list (a wrong one
    // for a register added with wrongPassword).
    static inline const QString Password = QStringLiteral("Sekret-7341");

    TCliFleet();
    ~TCliFleet();

    // A running register whose factory number ends in its list number.
    TEmulatorHost &AddRegister();
    // A register whose list entry has another password.
    TEmulatorHost &AddWrongPasswordRegister();
    // A list entry whose register is stopped.
    void AddStoppedRegister();
    // Writes the settings file (call after the registers are added).
    void WriteSettings(const QString &extra = {});

    // Standard input is empty, or the file given.
    TCliOutput Run(const QStringList &arguments, const QString &inputFile = {}) const;
    QString Path(const QString &name) const { return FDir.filePath(name); }
    QString SettingsFile() const { return Path(QStringLiteral("zorv740svc.ini")); }
    static QString KktNum(int number);

private:
    TEmulatorHost &Start(int number, const QString &password);

    QTemporaryDir FDir;
    std::vector<std::unique_ptr<TEmulatorHost>> FHosts;
    struct TEntry
    {
        quint16 Port = 0;
        QString Pass;
    };
    std::vector<TEntry> FEntries;
};
