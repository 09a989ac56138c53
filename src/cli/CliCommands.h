#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <functional>

class TCliRun;

// One subcommand of zorv740-cli: its name, usage and options, and what it does.
struct TCliCommand
{
    QString Name = {};
    QString Synopsis = {};    // the usage after "zorv740-cli NAME"
    bool Arguments = false;   // takes words beside its options ("export FILE")
    QString Description = {}; // one line for the list of commands, more for its own help
    bool Registers = false;   // selects registers (--kkt, --all, --kkt-file, --jobs) with credentials
    bool Credentials = false; // takes --login and the passwords without selecting registers
    bool History = false;   // takes --db
    QList<QCommandLineOption> Options = {};
    std::function<int(TCliRun &)> Run = {};
};

QList<TCliCommand> CliCommands();
