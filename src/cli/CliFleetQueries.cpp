// The commands that ask the network or the history rather than known registers.
#include "cli/CliFleetQueries.h"

#include "cli/CliRun.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetJson.h"
#include "fleet/FleetOutput.h"
#include "fleet/FleetTarget.h"
#include "protocol/Json.h"
#include "settings/KktList.h"
#include "settings/KktScanner.h"
#include "settings/Settings.h"

#include <QHostAddress>

#include <atomic>

using namespace Qt::Literals::StringLiterals;
using FleetJson::Text;

namespace {

constexpr int DefaultDueDays = 30;
constexpr int DefaultHistoryLimit = 20;

// Whole hours, truncated. Under 48 they are shown as hours, else as whole days: 47.9 hours gives
// "47 ч" and 50 hours gives "2 дн.".
QString Age(const QDateTime &takenAt, const QDateTime &now)
{
    const qint64 hours = takenAt.secsTo(now) / 3600;
    return hours < 48 ? QString::number(hours) + u" ч"_s : QString::number(hours / 24) + u" дн."_s;
}

// An absent date or time becomes empty text, so the table cell or JSON field is empty. TimeText
// converts to local time first.
QString DateText(const std::optional<QDate> &date)
{
    return date ? date->toString(u"dd.MM.yyyy"_s) : QString();
}

QString TimeText(const std::optional<QDateTime> &time)
{
    return time ? time->toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s) : QString();
}

} // namespace

int CliDiscover(TCliRun &run)
{
    const QStringList positional = run.Positional();
    // parseSubnet yields a null address for text that is not "address/prefix", and a null address
    // is not IPv4. So one check rejects bad text, IPv6 and prefixes wider than WidestPrefix.
    const QPair<QHostAddress, int> subnet = QHostAddress::parseSubnet(positional.value(0));
    if (positional.size() != 1 || subnet.first.protocol() != QHostAddress::IPv4Protocol
        || subnet.second < TKktScanner::WidestPrefix)
        return run.Usage(u"ожидается сеть IPv4 с префиксом от /16 до /32, например 192.168.1.0/24"_s);
    // Same pattern as the day options: the default port unless --port is given, and then it must
    // parse and lie in 1..65535.
    bool portValid = !run.IsSet(u"port"_s);
    const int port = portValid ? TKktList::DefaultPort : run.Value(u"port"_s).toInt(&portValid);
    if (!portValid || port < 1 || port > 65535)
        return run.Usage(u"--port: число от 1 до 65535"_s);
    // The login comes from --login or the settings' default entry. The passwords start from that
    // entry, and ReadSecrets replaces them with those given on the command line.
    TKktEntry defaults = TKktList::DefaultEntry(run.Settings());
    TKktAddress credentials{.Port = port, .Login = run.IsSet(u"login"_s) ? run.Value(u"login"_s) : defaults.Login,
                       .Pass = defaults.Pass, .ConnPass = defaults.ConnPass};
    if (!run.ReadSecrets(credentials.Pass, credentials.ConnPass))
        return ceUsage;

    // Exactly the hosts of the network asked: the credentials go to no other.
    const QStringList hosts = TKktScanner::NetworkHosts(subnet.first, subnet.second);
    // Constant false: nothing here stops the scan, so Run goes through every host.
    const std::atomic<bool> stop = false;
    QList<QStringList> rows;
    TKktScanner().Run(hosts, credentials,
                      {.Found =
                           [&](const TKktScanRow &row) {
                               // A host whose description is FailedDescription still gets a row;
                               // it is only marked as not identified in JSON.
                               const bool identified = row.Description != TKktScanner::FailedDescription;
                               const QString hostPort = row.IP + u':' + QString::number(row.Port);
                               // In JSON mode each found register is printed as its own line when
                               // Found is called. The rows are collected anyway but are printed as
                               // a table only without --json.
                               if (run.Json())
                                   CliOut(QString::fromStdString(TFleetJson{{"address", Text(hostPort)},
                                                                            {"identified", identified},
                                                                            {"description", Text(row.Description)}}
                                                                     .dump())
                                          + u'\n');
                               rows.append({hostPort, row.Description});
                           }},
                      stop);
    if (!run.Json())
        CliOut(TFleetOutput::Table({u"Адрес"_s, u"ККТ"_s}, rows));
    return ceSuccess;
}

int CliDue(TCliRun &run)
{
    // --days defaults to DefaultDueDays and is limited to 0..3650, the same range as the
    // dashboard's option.
    bool valid = !run.IsSet(u"days"_s);
    const int days = valid ? DefaultDueDays : run.Value(u"days"_s).toInt(&valid);
    if (!valid || days < 0 || days > 3650)
        return run.Usage(u"--days: число дней от 0 до 3650"_s);
    // The history is opened even without --db, because this command has nothing to show without
    // it.
    if (!run.OpenHistory(true))
        return ceFailures;
    const QDateTime now = QDateTime::currentDateTime();
    QList<TFleetDue> due;
    if (!run.History()->Due(days, now, due))
        return run.Failure(run.History()->ErrorText());
    QList<QStringList> rows;
    // as_const lets the range-for read the QList without detaching it.
    for (const TFleetDue &entry : std::as_const(due)) {
        if (run.Json())
            CliOut(QString::fromStdString(TFleetJson{{"kktNum", Text(entry.KktNum)},
                                                           {"name", Text(entry.Name)},
                                                           {"address", Text(entry.Address)},
                                                           {"reason", Text(entry.Reason)},
                                                           {"date", Text(entry.DueDate.toString(Qt::ISODate))},
                                                           {"daysLeft", entry.DaysLeft},
                                                           {"snapshotTakenAt", FleetJson::UtcTime(entry.TakenAt)}}
                                              .dump())
                   + u'\n');
        rows.append({entry.KktNum, entry.Name, entry.Address, entry.Reason, entry.DueDate.toString(u"dd.MM.yyyy"_s),
                     QString::number(entry.DaysLeft), Age(entry.TakenAt, now)});
    }
    // An empty due list gives a sentence naming the day count instead of an empty table. In JSON
    // mode nothing at all is printed for it.
    if (!run.Json())
        CliOut(due.isEmpty() ? u"В ближайшие "_s + QString::number(days) + u" дн. по истории ничего не требуется\n"_s
                             : TFleetOutput::Table({u"ЗН ККТ"_s, u"Имя"_s, u"Адрес"_s, u"Что"_s, u"Когда"_s,
                                                    u"Дней"_s, u"Давность данных"_s},
                                                   rows));
    return ceSuccess;
}

int CliHistory(TCliRun &run)
{
    const QString kkt = run.Value(u"kkt"_s);
    if (kkt.isEmpty())
        return run.Usage(u"укажите ККТ: --kkt ЗАВОДСКОЙ_НОМЕР (или номер, имя, адрес)"_s);
    bool valid = !run.IsSet(u"limit"_s);
    const int limit = valid ? DefaultHistoryLimit : run.Value(u"limit"_s).toInt(&valid);
    // The limit must be at least 1; there is no upper bound.
    if (!valid || limit < 1)
        return run.Usage(u"--limit: число больше 0"_s);
    if (!run.OpenHistory(true))
        return ceFailures;
    // A factory number as it is; a register of the list or an address by
    // the factory number last seen there.
    QString kktNum = kkt;
    QList<TFleetTarget> targets;
    TFleetSelection selection;
    // The typed text is resolved as a single --kkt, with no --all, file or credentials. When it
    // names a listed register or an address, the factory number last recorded at the first
    // target's address replaces it. Otherwise the text itself is used as the factory number.
    if (selection.Resolve(run.Settings(), {kkt}, false, QString(), {}, targets)) {
        const QString seen = run.History()->KktNumAt(targets.first().Address());
        if (!seen.isEmpty())
            kktNum = seen;
    }
    QList<TFleetSnapshot> snapshots;
    if (!run.History()->History(kktNum, limit, snapshots))
        return run.Failure(run.History()->ErrorText());
    // The message names the text as typed, which may differ from the factory number searched.
    if (snapshots.isEmpty())
        return run.Failure(u"В истории нет записей о ККТ "_s + kkt);
    QList<QStringList> rows;
    for (const TFleetSnapshot &snapshot : std::as_const(snapshots)) {
        if (run.Json())
            CliOut(QString::fromStdString(TFleetJson{
                                              {"kktNum", Text(snapshot.KktNum)},
                                              {"takenAt", FleetJson::UtcTime(snapshot.TakenAt)},
                                              {"source", Text(snapshot.Source)},
                                              {"kind", Text(snapshot.Kind)},
                                              {"worst", Text(snapshot.Worst)},
                                              {"fnExpiry", Text(DateText(snapshot.FnExpiry))},
                                              {"unsentDocs", snapshot.UnsentDocs},
                                              {"data", TJson::Parse(snapshot.Data.toUtf8()).value_or(nullptr)}}
                                              .dump(-1, ' ', false, TFleetJson::error_handler_t::replace))
                   + u'\n');
        rows.append({snapshot.TakenAt.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s), snapshot.Source, snapshot.Kind,
                     snapshot.Worst, DateText(snapshot.FnExpiry), QString::number(snapshot.UnsentDocs),
                     TimeText(snapshot.OldestUnsentDoc)});
    }
    if (!run.Json())
        CliOut(u"ККТ "_s + kktNum + u'\n'
               + TFleetOutput::Table({u"Когда"_s, u"Откуда"_s, u"Команда"_s, u"Итог"_s, u"ФН до"_s,
                                      u"Не передано"_s, u"Самый старый"_s},
                                     rows));
    return ceSuccess;
}
