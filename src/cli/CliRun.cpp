/*
 * Shared plumbing of the command-line program: output to stdout and stderr, reading files and
 * passwords named on the command line, and TCliRun, which holds one invocation's parser, paths and
 * settings. A subcommand gets its registers through Targets, which reads the secrets first. It may
 * open the history with OpenHistory before RunTask so that results are recorded. RunTask then runs
 * the task in parallel, prints JSON lines or a table, and turns failed registers or failed history
 * writes into the exit code. Usage and Failure print and return their code, so callers can return
 * them directly.
 */
#include "cli/CliRun.h"

#include "common/WholeFile.h"
#include "fleet/FleetCommands.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetHistoryBatch.h"
#include "fleet/FleetOutput.h"
#include "fleet/FleetTarget.h"
#include "settings/Settings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>

#include <cstdio>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A password file is one line; anything far longer is not one.
constexpr qint64 MaxSecretFileSize = 64 * 1024;

// The first line of a file ("-": standard input), without its line end.
bool ReadSecretFile(const QString &path, QString &secret, QString &error)
{
    QByteArray text;
    if (path == u"-"_s) {
        // Byte by byte: a line read stops at a zero byte and would return
        // nothing from an endless stream of them.
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        char c = 0;
        // The <= lets the text grow one byte past the limit, which is how overflow is told apart
        // from a line of exactly the limit. For example, 65537 bytes with no newline give the
        // error.
        while (text.size() <= MaxSecretFileSize && in.getChar(&c) && c != '\n')
            text.append(c);
        if (text.size() > MaxSecretFileSize) {
            error = u"Пароль на стандартном вводе длиннее "_s + TWholeFile::SizeText(MaxSecretFileSize);
            return false;
        }
    } else if (!CliReadFile(path, MaxSecretFileSize, text, error)) {
        return false;
    }
    // Only text from a file still holds its newline, so it is cut there. Removing '\r' afterwards
    // makes CRLF files give the same password as LF ones.
    if (const qsizetype end = text.indexOf('\n'); end >= 0)
        text.truncate(end);
    secret = QString::fromUtf8(text).remove(u'\r');
    return true;
}

} // namespace

bool CliReadFile(const QString &path, qint64 maxSize, QByteArray &data, QString &error)
{
    QString reason;
    QFile in;
    // For "-", standard input is wrapped and read to its end. For a path, TWholeFile opens and
    // reads the file. When TWholeFile gives no reason, the QFile's own error string explains a
    // failed open of standard input.
    const bool read = path == u"-"_s
                          ? in.open(stdin, QIODevice::ReadOnly)
                                && TWholeFile::ReadOpen(in, maxSize, data, reason) == TWholeFile::TStatus::Read
                          : TWholeFile::Read(path, maxSize, data, reason) == TWholeFile::TStatus::Read;
    if (!read)
        error = u"Не удается прочитать "_s + (path == u"-"_s ? u"стандартный ввод"_s : u"файл "_s + path) + u": "_s
                + (reason.isEmpty() ? in.errorString() : reason);
    return read;
}

void CliOut(const QString &text)
{
    // No newline is added; callers supply their own line ends.
    std::fputs(text.toUtf8().constData(), stdout);
}

void CliErr(const QString &text)
{
    // Flushing stdout first makes output already written appear before the error when both go to
    // one terminal.
    std::fflush(stdout);
    std::fputs(text.toUtf8().constData(), stderr);
}

TCliRun::TCliRun(const QCommandLineParser &parser, const TProgramPaths &paths, TSettings &settings)
    : FParser(parser), FPaths(paths), FSettings(settings)
{
}

TCliRun::~TCliRun() = default;

int TCliRun::Usage(const QString &message) const
{
    CliErr(u"zorv740-cli: "_s + message + u"\nСправка: zorv740-cli --help, zorv740-cli КОМАНДА --help\n"_s);
    return ceUsage;
}

int TCliRun::Failure(const QString &message) const
{
    CliErr(u"zorv740-cli: "_s + message + u'\n');
    return ceFailures;
}

bool TCliRun::ReadSecrets(QString &pass, QString &connPass) const
{
    QString error;
    // --password is read first, with a warning. A --password-file given as well then replaces it,
    // because it is read afterwards.
    if (IsSet(u"password"_s)) {
        CliErr(u"zorv740-cli: внимание: пароль в командной строке виден другим пользователям этой машины; "_s
               u"надёжнее --password-file\n"_s);
        pass = Value(u"password"_s);
    }
    // The && stops at the first failing file, so error holds that file's message and the
    // connection password file is not read.
    const bool valid =
        (!IsSet(u"password-file"_s) || ReadSecretFile(Value(u"password-file"_s), pass, error))
        && (!IsSet(u"connection-password-file"_s)
            || ReadSecretFile(Value(u"connection-password-file"_s), connPass, error));
    if (!valid)
        Usage(error);
    return valid;
}

bool TCliRun::Targets(QList<TFleetTarget> &targets)
{
    // The login comes only from --login, so it is empty when that option is not given.
    TFleetCredentials credentials{.Login = Value(u"login"_s)};
    if (!ReadSecrets(credentials.Pass, credentials.ConnPass))
        return false;
    TFleetSelection selection;
    if (!selection.Resolve(FSettings, FParser.values(u"kkt"_s), IsSet(u"all"_s), Value(u"kkt-file"_s), credentials,
                           targets)) {
        Usage(selection.ErrorText());
        return false;
    }
    return true;
}

TConnectionParams TCliRun::Connection() const
{
    // The connect timeout and the answer's constant are the window's defaults.
    return {.ReadTimeout = FSettings.Read(SettingKeys::ConnectionTimeout) * 1000,
            .LogEnabled = FSettings.Read(SettingKeys::ConnectionLog),
            .LogDirectory = FPaths.LogDir()};
}

TFleetContext TCliRun::Context() const
{
    return {.Source = QSysInfo::machineHostName(),
            .Cashier = {FSettings.Read(SettingKeys::CashierName), FSettings.Read(SettingKeys::CashierInn)},
            .Limits = THealthLimits::Load(FSettings)};
}

QString TCliRun::HistoryLocation() const
{
    // --db wins over the settings, and the settings win over the default file in the data folder.
    if (!Value(u"db"_s).isEmpty())
        return Value(u"db"_s);
    const QString configured = FSettings.Read(SettingKeys::FleetDatabase);
    return configured.isEmpty() ? TFleetHistory::DefaultLocation(FPaths.DataDir) : configured;
}

bool TCliRun::OpenHistory(bool always)
{
    // Without always and without --db, nothing is opened and FHistory stays as it was. If it was
    // never opened, RunTask records nothing.
    if (!always && !IsSet(u"db"_s))
        return true;
    // A new history replaces any earlier one. On failure it is reset, so History() returns null
    // rather than an unopened object.
    FHistory = std::make_unique<TFleetHistory>();
    if (FHistory->Open(HistoryLocation()))
        return true;
    Failure(FHistory->ErrorText());
    FHistory.reset();
    return false;
}

int TCliRun::RunTask(const QList<TFleetTarget> &targets, const TFleetTask &task, bool texts)
{
    bool ok = false;
    // ok is checked only when --jobs is set; otherwise the runner's default is used unchecked.
    const int jobs = IsSet(u"jobs"_s) ? Value(u"jobs"_s).toInt(&ok) : TFleetRunner::DefaultJobs;
    if (IsSet(u"jobs"_s) && (!ok || jobs < 1 || jobs > 1024))
        return Usage(u"--jobs: число от 1 до 1024"_s);

    // Progress is shown only on a terminal and for more than one register; each line starts with
    // '\r' to overwrite the previous one.
    const bool showProgress = isatty(STDERR_FILENO) && targets.size() > 1;
    QElapsedTimer elapsed;
    elapsed.start();
    QList<TFleetResult> results;
    int failed = 0;
    QStringList historyErrors;
    // After ResultsToErr, results go to stderr so standard output carries only the command's data.
    // Progress and history errors always go to stderr.
    const auto print = FResultsToErr ? CliErr : CliOut;
    // The batch gets the raw history pointer, which is null when no history was opened. Each
    // result is added as it arrives, and Flush follows the run.
    TFleetHistoryBatch batch(FHistory.get(), QSysInfo::machineHostName(), historyErrors);
    const auto done = [&](const TFleetResult &result) {
        failed += result.Ok ? 0 : 1;
        if (Json())
            print(QString::fromStdString(TFleetOutput::JsonLine(result)) + u'\n');
        else
            results.append(result);
        batch.Add(result);
    };
    const auto progress = [&](int count, int failures) {
        if (showProgress)
            CliErr(u"\r"_s + TFleetOutput::ProgressLine(count, int(targets.size()), failures, elapsed.elapsed()));
    };
    TFleetRunner::Run(targets, task,
                      {.Jobs = jobs, .Connection = Connection(), .Done = done, .Progress = progress});
    // Flush runs before historyErrors is printed, so write errors from the last results are
    // included.
    batch.Flush();
    if (showProgress)
        CliErr(u"\r"_s + TFleetOutput::ProgressLine(int(targets.size()), int(targets.size()), failed, elapsed.elapsed())
               + u'\n');
    // The table is printed after every register has answered. Long texts follow for a single
    // register or when texts is set.
    if (!Json())
        print(TFleetOutput::ResultTable(results)
               + (texts || targets.size() == 1 ? TFleetOutput::ResultTexts(results) : QString()));
    // The same history error from many results is printed once.
    historyErrors.removeDuplicates();
    for (const QString &error : std::as_const(historyErrors))
        CliErr(u"zorv740-cli: история не записана: "_s + error + u'\n');
    // Either a failed register or a failed history write makes the exit code ceFailures.
    return failed > 0 || !historyErrors.isEmpty() ? ceFailures : ceSuccess;
}
