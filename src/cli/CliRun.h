#pragma once

#include "fleet/FleetRunner.h"
#include "settings/ProgramPaths.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class TFleetHistory;
class TSettings;
struct TFleetContext;

// Exit codes: everything succeeded, something failed, the command line was wrong.
enum TCliExit { ceSuccess = 0, ceFailures = 1, ceUsage = 2 };

// A whole file named on the command line: a regular file of at most maxSize
// bytes (TWholeFile), or for "-" standard input read to its end but never
// past that size. False with the line to show.
bool CliReadFile(const QString &path, qint64 maxSize, QByteArray &data, QString &error);

void CliOut(const QString &text);
void CliErr(const QString &text);

// One invocation of a subcommand: its parsed command line, the settings
// file, the registers it names, and the printing of results.
class TCliRun
{
public:
    TCliRun(const QCommandLineParser &parser, const TProgramPaths &paths, TSettings &settings);
    ~TCliRun();

    const QCommandLineParser &Parser() const { return FParser; }
    QString Value(const QString &option) const { return FParser.value(option); }
    bool IsSet(const QString &option) const { return FParser.isSet(option); }
    QStringList Positional() const { return FParser.positionalArguments(); }
    TSettings &Settings() { return FSettings; }
    const TProgramPaths &Paths() const { return FPaths; }
    bool Json() const { return FParser.isSet(QStringLiteral("json")); }

    // A usage error: the message and a hint on stderr; ceUsage.
    int Usage(const QString &message) const;
    // A failure before any register was asked: the message; ceFailures.
    int Failure(const QString &message) const;

    // The passwords of --password, --password-file and
    // --connection-password-file over the given ones; false after a usage
    // error was printed.
    bool ReadSecrets(QString &pass, QString &connPass) const;
    // The registers of --kkt/--all/--kkt-file; false after a usage error
    // was printed.
    bool Targets(QList<TFleetTarget> &targets);
    TFleetContext Context() const;
    // Runs the task on the registers (--jobs at a time) and prints each
    // result; with the history open, every snapshot is recorded. The long
    // texts (documents, the full state) follow the table for one register,
    // or always with texts. The exit code.
    int RunTask(const QList<TFleetTarget> &targets, const TFleetTask &task, bool texts = false);
    // The results go to stderr: standard output carries the command's data.
    void ResultsToErr() { FResultsToErr = true; }

    // The history of --db (or, with always, of the settings or the default
    // file even without --db); false after the failure was printed. Not
    // asked for: true, and nothing is open.
    bool OpenHistory(bool always);
    TFleetHistory *History() const { return FHistory.get(); }

private:
    QString HistoryLocation() const;
    TConnectionParams Connection() const;

    const QCommandLineParser &FParser;
    const TProgramPaths &FPaths;
    TSettings &FSettings;
    std::unique_ptr<TFleetHistory> FHistory;
    bool FResultsToErr = false;
};
