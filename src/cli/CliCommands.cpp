/*
 * Builds the table of subcommands and the handlers behind the register commands. Each handler
 * checks its positional words and options and turns them into a fleet task using the fleet command
 * or transfer builders. It then passes the task to OnRegisters, which resolves the selected
 * registers, opens the history database when asked, and runs the task on them. The history-only
 * commands use the CliDue, CliHistory, CliMetrics, CliZabbix and CliDashboard query handlers.
 * Handlers return the exit code directly: ceUsage for a bad command line, ceFailures when the
 * history cannot be opened, and otherwise what RunTask reports.
 */
#include "cli/CliCommands.h"

#include "cli/CliFleetQueries.h"
#include "cli/CliRun.h"
#include "fleet/FleetCommands.h"
#include "fleet/FleetConfigFile.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetJson.h"
#include "fleet/FleetOutput.h"
#include "fleet/FleetTarget.h"
#include "fleet/FleetTransfers.h"
#include "service/UploadFiles.h"
#include "settings/KktList.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QFileInfo>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace {

// A command over the selected registers (with single, exactly one).
int OnRegisters(TCliRun &run, bool history, const TFleetTask &task, bool single = false, bool texts = false)
{
    // A selection that cannot be resolved counts as a command-line error and returns ceUsage.
    QList<TFleetTarget> targets;
    if (!run.Targets(targets))
        return ceUsage;
    // single is checked after resolution. One --kkt passes, and so do --all or --kkt-file when
    // they yield exactly one register.
    if (single && targets.size() != 1)
        return run.Usage(u"команда работает с одной ККТ"_s);
    // The history is opened before any register is contacted, so a database that fails to open
    // stops the run early.
    if (history && !run.OpenHistory(false))
        return ceFailures;
    // texts is passed on for commands whose results are document text.
    return run.RunTask(targets, task, texts);
}

// Returns ceSuccess when the words are valid. Callers write "if (const int usage = …)" and
// continue only when that value converts to false.
int WordCommand(TCliRun &run, const QStringList &words, int count)
{
    const QStringList positional = run.Positional();
    // Checks both the count and that the first word is allowed. With count 1, "shift open now"
    // fails on the count and "shift start" fails on the word.
    if (positional.size() != count || !words.contains(positional.value(0)))
        return run.Usage(u"ожидается "_s + words.join(u" | "_s));
    return ceSuccess;
}

int List(TCliRun &run)
{
    const QList<TKktEntry> entries = TKktList::ReadAll(run.Settings());
    QList<QStringList> rows;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Numbers start at 1, the same list numbers that --kkt accepts.
        const TFleetTarget target{.Number = int(i + 1), .Entry = entries.at(i)};
        // In JSON mode each entry is written as soon as it is read, one object per line. rows is
        // still filled, but the table is printed only outside JSON mode.
        if (run.Json())
            CliOut(QString::fromStdString(TFleetJson{{"number", target.Number},
                                                           {"name", FleetJson::Text(target.Entry.Name)},
                                                           {"address", FleetJson::Text(target.Address())},
                                                           {"login", FleetJson::Text(target.Entry.Login)}}
                                              .dump())
                   + u'\n');
        rows.append({QString::number(target.Number), target.Entry.Name, target.Address(), target.Entry.Login});
    }
    if (!run.Json())
        CliOut(TFleetOutput::Table({u"№"_s, u"Имя"_s, u"Адрес"_s, u"Пользователь"_s}, rows));
    return ceSuccess;
}

int Time(TCliRun &run)
{
    // Equal values mean both flags or neither were given; exactly one is required.
    if (run.IsSet(u"show"_s) == run.IsSet(u"set-now"_s))
        return run.Usage(u"укажите одно из --show и --set-now"_s);
    const TFleetContext context = run.Context();
    return OnRegisters(run, false,
                       run.IsSet(u"set-now"_s) ? TFleetCommands::SetTimeNow(context)
                                               : TFleetCommands::ShowTime(context));
}

int Config(TCliRun &run)
{
    const QStringList positional = run.Positional();
    if (positional.size() != 2 || (positional.at(0) != u"export"_s && positional.at(0) != u"import"_s))
        return run.Usage(u"ожидается config export ФАЙЛ.json | config import ФАЙЛ.json"_s);
    const QString fileName = positional.at(1);
    if (positional.at(0) == u"export"_s) {
        // The export target is checked before any register is contacted, so a path that cannot be
        // written fails at once as a usage error.
        if (const QString refusal = TFleetTransfers::ExportTargetRefusal(fileName); !refusal.isEmpty())
            return run.Usage(u"не удается записать файл "_s + fileName + u": "_s + refusal);
        // When the configuration goes to stdout, the warning goes to stderr and ResultsToErr moves
        // the per-register results there too, leaving stdout for the configuration alone.
        if (fileName == TFleetTransfers::StandardOutput) {
            CliErr(u"zorv740-cli: внимание: конфигурация на стандартном выводе содержит пароли ККТ\n"_s);
            run.ResultsToErr();
        }
        // single is true: one export reads one register's configuration into one file.
        return OnRegisters(run, false, TFleetTransfers::ConfigExport(fileName), true);
    }
    QByteArray text;
    QString error;
    // The import file is read, within TFleetConfigFile::MaxFileSize, before any connection. A read
    // failure is a usage error that carries the reader's message.
    if (!CliReadFile(fileName, TFleetConfigFile::MaxFileSize, text, error))
        return run.Usage(error);
    // Every selected register gets the same text, and --restart is handed to the task.
    return OnRegisters(run, false, TFleetTransfers::ConfigImport(text, run.IsSet(u"restart"_s)));
}

int Shift(TCliRun &run)
{
    if (const int usage = WordCommand(run, {u"open"_s, u"close"_s, u"status"_s}, 1))
        return usage;
    // at(0) exists because WordCommand has already required exactly one word.
    const QString word = run.Positional().at(0);
    const TFleetContext context = run.Context();
    // status builds a query task. Open and close share ChangeShift, with the bool telling which
    // one, and --print decides whether the report is printed.
    return OnRegisters(run, false,
                       word == u"status"_s
                           ? TFleetCommands::ShiftStatus()
                           : TFleetCommands::ChangeShift(context, word == u"open"_s, run.IsSet(u"print"_s)));
}

int Report(TCliRun &run)
{
    const QStringList positional = run.Positional();
    const QString kind = positional.value(0);
    bool numbered = false;
    // numbered stays false when the second word is missing or not a number.
    const int number = positional.value(1).toInt(&numbered);
    // Accepted forms are x or shift alone, or doc with a number of at least 1. For example,
    // "report doc 0", "report doc abc" and "report x 5" are all usage errors.
    if (!((kind == u"x"_s || kind == u"shift"_s) && positional.size() == 1)
        && !(kind == u"doc"_s && positional.size() == 2 && numbered && number >= 1))
        return run.Usage(u"ожидается report x | report shift | report doc НОМЕР"_s);
    const TFleetContext context = run.Context();
    if (kind == u"x"_s)
        return OnRegisters(run, false, TFleetCommands::XReport(run.IsSet(u"registers"_s) ? 2 : 1), false, true);
    return OnRegisters(run, false,
                       kind == u"shift"_s ? TFleetCommands::SettlementsReport(context)
                                          : TFleetCommands::Document(number),
                       false, true);
}

int Firmware(TCliRun &run)
{
    if (run.Positional().size() != 1)
        return run.Usage(u"ожидается firmware ФАЙЛ (740RU300.bin)"_s);
    // The path is cleaned first, and the predefined file name is checked on the cleaned path.
    const QString path = TUploadFiles::CleanPath(run.Positional().at(0));
    if (!TUploadFiles::HasName(path, TUploadFiles::FirmwareName))
        return run.Usage(u"Файл ПО ККТ должен иметь предопределенное имя 740RU300.bin"_s);
    QByteArray image;
    // The whole image is read into memory before any register is contacted. An unreadable file is
    // a usage error with the reader's message.
    if (const QString error = TUploadFiles::ReadWhole(path, u"Не удается открыть файл "_s + path, image);
        !error.isEmpty())
        return run.Usage(error);
    return OnRegisters(run, false,
                       TFleetTransfers::Firmware(TUploadFiles::BinTarget(path), image,
                                                 [](int ms) { QThread::msleep(ms); }));
}

int Crpt(TCliRun &run)
{
    if (run.Positional().size() != 1)
        return run.Usage(u"ожидается crpt ПАПКА"_s);
    const QString folder = run.Positional().at(0);
    // Several registers' reports go into a folder each.
    const bool several = run.IsSet(u"all"_s) || run.IsSet(u"kkt-file"_s) || run.Parser().values(u"kkt"_s).size() > 1;
    return OnRegisters(run, false, TFleetTransfers::Crpt(folder, several, run.IsSet(u"accept"_s)));
}

} // namespace

QList<TCliCommand> CliCommands()
{
    // Declared once as named options so that Time's entry can list them; Time then tests them by
    // name.
    const QCommandLineOption show(u"show"_s, u"Показать время ККТ и его расхождение с этим компьютером."_s);
    const QCommandLineOption setNow(u"set-now"_s, u"Установить в ККТ время этого компьютера."_s);
    // Designated initializers must follow TCliCommand's member order, so, for example, Arguments
    // comes before Description, and skipped members keep their defaults. The order here is the
    // order of the help list. A command with no flags, like list, gets only --help, --settings and
    // --json. history declares its own --kkt; it is History-only and never receives
    // RegisterOptions, so the two options cannot collide.
    return {
        {.Name = u"list"_s, .Synopsis = QString(), .Description = u"Список ККТ из настроек программы."_s,
         .Run = List},
        {.Name = u"discover"_s, .Synopsis = u"СЕТЬ/ПРЕФИКС"_s, .Arguments = true,
         .Description = u"Поиск ККТ в сети. Например 192.168.1.0/24 или 192.168.1.7/32; опрашиваются только адреса "
                        "этой сети, не шире /16."_s,
         .Credentials = true, .Options = {QCommandLineOption(u"port"_s, u"Порт ККТ (по умолчанию 49152)."_s, u"N"_s)},
         .Run = CliDiscover},
        {.Name = u"info"_s, .Description = u"Общая информация о ККТ."_s, .Registers = true,
         .Run = [](TCliRun &run) { return OnRegisters(run, false, TFleetCommands::Info()); }},
        {.Name = u"status"_s, .Description = u"Состояние ККТ, смены и ФН; с --db записывается в историю."_s,
         .Registers = true, .History = true,
         .Run = [](TCliRun &run) {
             // history is true here, so OnRegisters opens the database before the task runs.
             return OnRegisters(run, true, TFleetCommands::Status(run.Context()));
         }},
        {.Name = u"health"_s, .Description = u"Проверка ККТ (как на странице «Проверка ККТ»); с --db — в историю."_s,
         .Registers = true, .History = true,
         .Run = [](TCliRun &run) {
             // As with status, history is requested, so the check results can be recorded with
             // --db.
             return OnRegisters(run, true, TFleetCommands::Health(run.Context()));
         }},
        {.Name = u"time"_s, .Synopsis = u"--show | --set-now"_s, .Description = u"Часы ККТ."_s, .Registers = true,
         .Options = {show, setNow}, .Run = Time},
        {.Name = u"config"_s, .Synopsis = u"export ФАЙЛ.json | import ФАЙЛ.json"_s, .Arguments = true,
         .Description = u"Конфигурация ККТ (шесть разделов) в файл JSON и обратно. Импорт записывает только "_s
                        u"разделы, которые есть в файле; члены, неизвестные программе, сохраняются; значение другого "_s
                        u"вида, чем в ККТ, не записывается. Файл экспорта содержит пароли ККТ и доступен только "_s
                        u"владельцу. \"-\" вместо файла — стандартный вывод (экспорт) или ввод (импорт)."_s,
         .Registers = true,
         .Options = {QCommandLineOption(u"restart"_s, u"После импорта перезапустить ККТ."_s)}, .Run = Config},
        {.Name = u"shift"_s, .Synopsis = u"open | close | status"_s, .Arguments = true,
         .Description = u"Кассовая смена. Кассир — из настроек программы. Без --print отчет не печатается, а "_s
                        u"выводится текстом."_s,
         .Registers = true,
         .Options = {QCommandLineOption(u"print"_s, u"Печатать отчет об открытии/закрытии смены."_s)},
         .Run = Shift},
        {.Name = u"report"_s, .Synopsis = u"x | shift | doc НОМЕР"_s, .Arguments = true,
         .Description = u"Документы ККТ текстом. x — ведомость показаний (по текущей смене, с --registers — по "_s
                        u"регистрам ФН), shift — отчет о текущем состоянии расчетов, doc — документ из ФН."_s,
         .Registers = true, .Options = {QCommandLineOption(u"registers"_s, u"Ведомость показаний по регистрам ФН."_s)},
         .Run = Report},
        {.Name = u"firmware"_s, .Synopsis = u"ФАЙЛ"_s, .Arguments = true,
         .Description = u"Обновление ПО ККТ из файла 740RU300.bin. ККТ перезапускается, затем читается версия ПО."_s,
         .Registers = true, .Run = Firmware},
        {.Name = u"crpt"_s, .Synopsis = u"ПАПКА"_s, .Arguments = true,
         .Description = u"Отчет для ЦРПТ (автономный режим) в папку. Для нескольких ККТ — в папки по заводским "_s
                        u"номерам."_s,
         .Registers = true,
         .Options = {QCommandLineOption(u"accept"_s, u"После формирования погасить уведомления в ФН."_s)}, .Run = Crpt},
        {.Name = u"due"_s, .Synopsis = u"--days N"_s,
         .Description = u"Что скоро потребует обслуживания, по истории. ККТ, у которых в ближайшие N дней истекает "_s
                        u"срок ФН или неотправленный документ достигает 25 дней."_s,
         .History = true,
         .Options = {QCommandLineOption(u"days"_s, u"Сколько дней вперед (по умолчанию 30)."_s, u"N"_s)},
         .Run = CliDue},
        {.Name = u"history"_s, .Synopsis = u"--kkt ККТ"_s,
         .Description = u"Записи истории одной ККТ. ККТ — заводской номер, номер или имя в списке, адрес."_s,
         .History = true,
         .Options = {QCommandLineOption(u"kkt"_s, u"Заводской номер, номер или имя в списке, адрес."_s, u"ККТ"_s),
                     QCommandLineOption(u"limit"_s, u"Сколько последних записей (по умолчанию 20)."_s, u"N"_s)},
         .Run = CliHistory},
        {.Name = u"metrics"_s, .Synopsis = u"--out ФАЙЛ.prom"_s,
         .Description = u"Последнее состояние каждой ККТ из истории в формате Prometheus для textfile-коллектора "_s
                        u"node_exporter. Файл заменяется целиком."_s,
         .History = true, .Options = {QCommandLineOption(u"out"_s, u"Файл метрик (*.prom)."_s, u"ФАЙЛ"_s)},
         .Run = CliMetrics},
        {.Name = u"zabbix"_s, .Synopsis = u"discovery | get КЛЮЧ ЗАВОДСКОЙ_НОМЕР"_s, .Arguments = true,
         .Description = u"Данные истории для агента Zabbix. discovery — список ККТ для низкоуровневого "_s
                        u"обнаружения, get — одно значение одной ККТ."_s,
         .History = true, .Run = CliZabbix},
        {.Name = u"dashboard"_s, .Synopsis = u"--out ПАПКА"_s,
         .Description = u"Страница состояния ККТ (index.html) по истории. Страница самодостаточна: открывается "_s
                        u"из файла и с любого веб-сервера."_s,
         .History = true,
         .Options = {QCommandLineOption(u"out"_s, u"Папка страницы."_s, u"ПАПКА"_s),
                     QCommandLineOption(u"days"_s, u"Список обслуживания на N дней вперед (по умолчанию 30)."_s,
                                        u"N"_s),
                     QCommandLineOption(u"history-days"_s, u"История за N дней (по умолчанию 365)."_s, u"N"_s)},
         .Run = CliDashboard},
    };
}
