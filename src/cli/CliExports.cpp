// The commands that hand the history to the monitoring a chain already
// runs: Prometheus' textfile collector, a Zabbix agent, a status page.
#include "cli/CliFleetQueries.h"
#include "cli/CliRun.h"
#include "fleet/FleetDashboard.h"
#include "fleet/FleetHistory.h"
#include "fleet/FleetMetrics.h"
#include "fleet/FleetState.h"
#include "fleet/FleetZabbix.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Defaults for the dashboard's --days and --history-days. LongestDays caps both, so 3650 passes
// and 3651 is a usage error.
constexpr int DefaultDueDays = 30;
constexpr int DefaultHistoryDays = 365;
constexpr int LongestDays = 3650;

// The latest state of every register; false after the failure was printed.
bool ReadStates(TCliRun &run, const QDateTime &now, QList<TFleetState> &states)
{
    // OpenHistory(true) opens a history even when --db is not given. It prints its own failure, so
    // this function returns false without printing anything.
    if (!run.OpenHistory(true))
        return false;
    if (FleetState::Read(*run.History(), now, states))
        return true;
    run.Failure(run.History()->ErrorText());
    return false;
}

// A number of days from 0 to LongestDays, or the default when not given.
bool Days(TCliRun &run, const QString &option, int fallback, int &days)
{
    // valid is true only when the option is absent, and then the fallback is used unparsed.
    // Otherwise toInt sets valid to whether the text is a number: "abc" gives 0 with valid false.
    // "-1" parses but fails the range check.
    bool valid = !run.IsSet(option);
    days = valid ? fallback : run.Value(option).toInt(&valid);
    if (valid && days >= 0 && days <= LongestDays)
        return true;
    run.Usage(u"--%1: число дней от 0 до %2"_s.arg(option).arg(LongestDays));
    return false;
}

} // namespace

int CliMetrics(TCliRun &run)
{
    // The output file is checked before the history is read, so a missing --out is a usage error
    // that never touches the database.
    const QString out = run.Value(u"out"_s);
    if (out.isEmpty())
        return run.Usage(u"укажите файл: --out ФАЙЛ.prom"_s);
    QList<TFleetState> states;
    if (!ReadStates(run, QDateTime::currentDateTime(), states))
        return ceFailures;
    QString error;
    if (!FleetMetrics::Write(out, FleetMetrics::Text(states), error))
        return run.Failure(error);
    return ceSuccess;
}

int CliZabbix(TCliRun &run)
{
    const QStringList words = run.Positional();
    const QString what = words.value(0);
    // Two shapes are accepted: "discovery" alone, or "get" with exactly a key and a factory
    // number. A "get" missing its number lands here too.
    if (!((what == u"discovery"_s && words.size() == 1) || (what == u"get"_s && words.size() == 3)))
        return run.Usage(u"ожидается zabbix discovery | zabbix get КЛЮЧ ЗАВОДСКОЙ_НОМЕР"_s);
    QString value;
    // An empty state is used to check the key before the history is opened. A key that Value
    // rejects becomes a usage error listing the known keys, not a failure after the read.
    TFleetState probe;
    if (what == u"get"_s && !FleetZabbix::Value(probe, words.at(1), value))
        return run.Usage(u"неизвестный ключ \"%1\"; ключи: %2"_s.arg(words.at(1), FleetZabbix::Keys().join(u", "_s)));
    if (what == u"get"_s && !FleetState::IsKktNum(words.at(2)))
        return run.Usage(u"заводской номер — только цифры: \"%1\""_s.arg(words.at(2)));
    QList<TFleetState> states;
    if (!ReadStates(run, QDateTime::currentDateTime(), states))
        return ceFailures;
    if (what == u"discovery"_s) {
        CliOut(QString::fromUtf8(FleetZabbix::Discovery(states)) + u'\n');
        return ceSuccess;
    }
    // A linear search by exact factory number; the first matching state is used.
    const auto state = std::find_if(states.cbegin(), states.cend(),
                                    [&](const TFleetState &each) { return each.KktNum == words.at(2); });
    if (state == states.cend())
        return run.Failure(u"В истории нет ККТ "_s + words.at(2));
    // The key was already accepted for the probe, so the result is not checked again. An empty
    // value means this register's state lacks what the key needs.
    FleetZabbix::Value(*state, words.at(1), value);
    if (value.isEmpty())
        return run.Failure(u"ККТ %1 не сообщила, что нужно для \"%2\""_s.arg(words.at(2), words.at(1)));
    CliOut(value + u'\n');
    return ceSuccess;
}

int CliDashboard(TCliRun &run)
{
    const QString out = run.Value(u"out"_s);
    if (out.isEmpty())
        return run.Usage(u"укажите папку: --out ПАПКА"_s);
    // Now is taken once and is used for the states, the due list and the points, so all three
    // describe the same moment.
    FleetDashboard::TInput input{.Now = QDateTime::currentDateTime()};
    int historyDays = 0;
    // Both options are checked before the history is opened. Days prints the message itself, so
    // only ceUsage is returned here.
    if (!Days(run, u"days"_s, DefaultDueDays, input.DueDays)
        || !Days(run, u"history-days"_s, DefaultHistoryDays, historyDays))
        return ceUsage;
    if (!ReadStates(run, input.Now, input.States))
        return ceFailures;
    // Not null here: ReadStates succeeds only after OpenHistory(true) has opened the history.
    TFleetHistory &history = *run.History();
    if (!history.Due(input.DueDays, input.Now, input.Due)
        || !history.Points(input.Now.addDays(-historyDays), input.Points))
        return run.Failure(history.ErrorText());
    QString error;
    if (!FleetDashboard::Write(out, FleetDashboard::Html(input), error))
        return run.Failure(error);
    return ceSuccess;
}
