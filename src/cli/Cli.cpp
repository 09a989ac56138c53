/*
 * Dispatches a command line to one subcommand. The first argument picks the table entry. A parser
 * is then assembled from that entry's flags (register selection, credentials, history database)
 * plus its own options. Help requests, unknown names and parse errors are answered here with
 * ceSuccess or ceUsage. After a successful parse, the settings are opened and a TCliRun holding
 * the parser, paths and settings goes to the command's Run, whose result is the exit code.
 */
#include "cli/Cli.h"

#include "cli/CliCommands.h"
#include "cli/CliRun.h"
#include "fleet/FleetRunner.h"
#include "settings/AesGcmSecretProtector.h"
#include "settings/Settings.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

// Used in place of argv[0] in every message and help text, so output never shows the executable's
// path.
const QString Program = u"zorv740-cli"_s;

QList<QCommandLineOption> CredentialOptions()
{
    return {QCommandLineOption(u"login"_s, u"Пользователь ККТ для ККТ, заданных адресом."_s, u"ИМЯ"_s),
            QCommandLineOption(u"password-file"_s,
                               u"Пароль пользователя: первая строка файла (\"-\": стандартный ввод)."_s,
                               u"ФАЙЛ"_s),
            QCommandLineOption(u"connection-password-file"_s, u"Пароль подключения: первая строка файла."_s, u"ФАЙЛ"_s),
            QCommandLineOption(u"password"_s, u"Пароль пользователя открытым текстом (виден в списке процессов)."_s,
                               u"ПАРОЛЬ"_s)};
}

QList<QCommandLineOption> RegisterOptions()
{
    return {QCommandLineOption(u"kkt"_s, u"ККТ: номер или имя в списке, адрес IP[:порт]; можно несколько раз."_s,
                               u"ККТ"_s),
            QCommandLineOption(u"all"_s, u"Все ККТ из списка."_s),
            QCommandLineOption(u"kkt-file"_s, u"Файл со списком ККТ: адрес или имя в строке."_s, u"ФАЙЛ"_s),
            QCommandLineOption(u"jobs"_s, u"Сколько ККТ опрашивать одновременно (по умолчанию 16)."_s, u"N"_s)};
}

QString CommandList(const QList<TCliCommand> &commands)
{
    QString text = u"Использование: "_s + Program + u" КОМАНДА [параметры]\n\n"_s
                   u"Обслуживание ККТ \"Зорвик-740Ф\" из командной строки: одна команда на многих ККТ сразу, "_s
                   u"вывод таблицей или JSON Lines (--json), история состояний в базе (--db).\n\nКоманды:\n"_s;
    // Each command by the first sentence of its description.
    for (const TCliCommand &command : commands) {
        // Keeps the text up to the first ". ": "Поиск ККТ в сети. Например …" gives "Поиск ККТ в
        // сети". A one-sentence description has no ". ", so it stays whole, and its final dot is
        // chopped below.
        QString summary = command.Description.section(u". "_s, 0, 0);
        if (summary.endsWith(u'.'))
            summary.chop(1);
        // Pads names to 10 columns. A longer name is not cut; it only pushes its summary to the
        // right.
        text += u"  "_s + command.Name.leftJustified(10) + summary + u'\n';
    }
    return text + u"\nКоды выхода: 0 — все ККТ успешно, 1 — с ошибками, 2 — неверная командная строка.\n"_s
                  u"Справка по команде: "_s + Program + u" КОМАНДА --help\n"_s;
}

// "--db" alone stands for the history of the settings (or the default
// file); "--db LOCATION" names one when the next argument looks like a
// location.
QStringList WithDbValues(const QStringList &arguments)
{
    QStringList result;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Anything but the bare flag passes through unchanged, including an already written
        // "--db=VALUE".
        if (arguments.at(i) != u"--db"_s) {
            result.append(arguments.at(i));
            continue;
        }
        // value() gives an empty string past the end, so a trailing --db becomes "--db=".
        const QString next = arguments.value(i + 1);
        const bool location = next.contains(u"://"_s) || next.startsWith(u"sqlite:"_s) || next.startsWith(u'/')
                              || next.startsWith(u"./"_s) || next.startsWith(u"../"_s) || next.endsWith(u".sqlite"_s)
                              || next.endsWith(u".db"_s);
        // The option is declared with a value, so the bare flag is rewritten to the = form. For
        // example, "--db ./h.sqlite" becomes "--db=./h.sqlite" and the path is consumed, while
        // "--db --all" becomes "--db=" followed by "--all".
        result.append(u"--db="_s + (location ? next : QString()));
        i += location ? 1 : 0;
    }
    return result;
}

} // namespace

int RunCli(const TProgramPaths &paths, const QStringList &arguments)
{
    const QList<TCliCommand> commands = CliCommands();
    const QString name = arguments.value(1);
    // Giving no command is a usage error, while an explicit help request succeeds.
    if (name.isEmpty() || name == u"--help"_s || name == u"-h"_s || name == u"help"_s) {
        CliOut(CommandList(commands));
        return name.isEmpty() ? ceUsage : ceSuccess;
    }
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const TCliCommand &each) { return each.Name == name; });
    if (command == commands.end()) {
        CliErr(Program + u": неизвестная команда \""_s + name + u"\"\n\n"_s + CommandList(commands));
        return ceUsage;
    }

    QCommandLineParser parser;
    parser.addOption(QCommandLineOption({u"h"_s, u"help"_s}, u"Эта справка."_s));
    parser.addOption(
        QCommandLineOption(u"settings"_s, u"Файл настроек (по умолчанию — файл программы zorv740svc)."_s, u"ФАЙЛ"_s));
    // Every command gets --json; only its help text differs when registers are selected.
    if (command->Registers) {
        parser.addOptions(RegisterOptions());
        parser.addOption(QCommandLineOption(u"json"_s, u"Одна строка JSON на каждую ККТ (JSON Lines)."_s));
    } else {
        parser.addOption(QCommandLineOption(u"json"_s, u"Вывод строками JSON (JSON Lines)."_s));
    }
    // Credentials come with register selection, or alone for a command such as discover that sets
    // only Credentials.
    if (command->Registers || command->Credentials)
        parser.addOptions(CredentialOptions());
    if (command->History)
        parser.addOption(QCommandLineOption(u"db"_s,
                                u"База истории: путь к файлу SQLite или postgresql://пользователь@сервер/база; "_s
                                u"без значения — из настроек (Fleet/Database) или файл в папке данных программы."_s,
                                u"БАЗА"_s));
    parser.addOptions(command->Options);

    // The command name is dropped and argv[0] replaced, so the parser sees only options and the
    // command's own words. Its messages then name the program and the command.
    QStringList rest = WithDbValues(arguments);
    rest.removeAt(1);
    rest[0] = Program + u' ' + name;
    if (!parser.parse(rest)) {
        CliErr(Program + u": "_s + parser.errorText() + u"\nСправка: "_s + Program + u' ' + name + u" --help\n"_s);
        return ceUsage;
    }
    if (parser.isSet(u"help"_s)) {
        // Qt's own head is in English and names the executable's path.
        QString options = parser.helpText();
        // Keeps what follows Qt's "Options:" heading. The head before it is replaced by a Russian
        // usage line, the synopsis and the full description.
        options = options.mid(options.indexOf(u"Options:"_s) + int(std::strlen("Options:")));
        CliOut(u"Использование: "_s + Program + u' ' + name + u" [параметры]"_s
               + (command->Synopsis.isEmpty() ? QString() : u' ' + command->Synopsis) + u"\n\n"_s
               + command->Description + u"\n\nПараметры:"_s + options);
        return ceSuccess;
    }

    const QString settingsFile = parser.isSet(u"settings"_s) ? parser.value(u"settings"_s) : paths.SettingsFile();
    // Only a file given with --settings must exist; the default path is passed on unchecked.
    if (parser.isSet(u"settings"_s) && !QFileInfo(settingsFile).isFile()) {
        CliErr(Program + u": нет файла настроек "_s + settingsFile + u'\n');
        return ceUsage;
    }
    TSettings settings(settingsFile,
                       std::make_shared<TAesGcmSecretProtector>(TAesGcmSecretProtector::DefaultKeyFileName()));
    TCliRun run(parser, paths, settings);
    // A command without Arguments refuses any positional word, and the first one is named in the
    // message.
    if (!command->Arguments && !parser.positionalArguments().isEmpty())
        return run.Usage(u"лишний аргумент \""_s + parser.positionalArguments().first() + u"\""_s);
    return command->Run(run);
}
