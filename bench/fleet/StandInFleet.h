#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// N stand-in registers served by one stand-in process on consecutive
// loopback ports, each taking a while over every answer as a register on a
// shop's network does, and a settings file that lists them ("Касса N").
class TStandInFleet
{
public:
    TStandInFleet(int registers, int answerDelayMs);
    ~TStandInFleet();

    QString SettingsFile() const { return FDir.filePath(QStringLiteral("zorv740svc.ini")); }
    QString Path(const QString &name) const { return FDir.filePath(name); }

    // One run of zorv740-cli with the list's settings; its standard output,
    // or false when it did not end with exit code 0.
    bool Cli(const QStringList &arguments, QByteArray *out = nullptr) const;

private:
    QTemporaryDir FDir;
    QProcess FEmulator;
};
