#include "fleet/FleetMetrics.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace FleetMetrics {

namespace {

// Used to turn whole days into seconds, since the gauges are in base units.
constexpr qint64 SecsPerDay = 86400;

// One gauge: its name, its HELP text, and how to read its value from a state; an empty optional
// leaves that state out of the gauge.
struct TMetric
{
    const char *Name;
    const char *Help;
    std::function<std::optional<qint64>(const TFleetState &)> Value;
};

std::optional<qint64> Days(const std::optional<int> &days)
{
    // e.g. 3 days give 259200 seconds; a negative count stays negative, and no count stays no
    // value.
    return days ? std::optional(qint64(*days) * SecsPerDay) : std::nullopt;
}

const QList<TMetric> &Metrics()
{
    // The order of this list is the order of the gauges in the file.
    static const QList<TMetric> metrics = {
        {"zorv740_up", "1 when the register answered at the latest run that asked its address, 0 when it did not.",
         [](const TFleetState &s) { return std::optional<qint64>(s.Answered ? 1 : 0); }},
        {"zorv740_snapshot_timestamp_seconds", "When the latest snapshot of the register was taken (Unix time).",
         [](const TFleetState &s) { return std::optional(s.TakenAt.toSecsSinceEpoch()); }},
        {"zorv740_fn_remaining_seconds",
         "Whole days left until the fiscal drive expires, in seconds, as of the file's writing; negative once past.",
         [](const TFleetState &s) { return Days(s.FnDaysLeft); }},
        {"zorv740_unsent_documents", "Documents not yet sent to the OFD.",
         [](const TFleetState &s) { return std::optional<qint64>(s.UnsentDocs); }},
        {"zorv740_unsent_documents_oldest_age_seconds",
         "Whole days since the oldest unsent document, in seconds, as of the file's writing; 0 when none waits.",
         [](const TFleetState &s) { return Days(s.OldestDocDays); }},
        {"zorv740_unsent_notifications", "Notifications not yet sent to the OISM.",
         [](const TFleetState &s) { return std::optional<qint64>(s.UnsentNotifications); }},
        {"zorv740_unsent_notifications_oldest_age_seconds",
         "Whole days since the oldest unsent notification, in seconds, as of the file's writing; 0 when none waits.",
         [](const TFleetState &s) { return Days(s.OldestNotificationDays); }},
        {"zorv740_shift_open", "1 when a shift was open at the snapshot, 0 when closed.",
         [](const TFleetState &s) {
             // An unknown shift state gives no line, rather than a 0 that would mean closed.
             return s.ShiftOpen ? std::optional<qint64>(*s.ShiftOpen ? 1 : 0) : std::nullopt;
         }},
        {"zorv740_shift_open_seconds", "How long the open shift had been open at the snapshot.",
         [](const TFleetState &s) { return s.ShiftOpenSecs; }},
        {"zorv740_clock_offset_seconds", "The register's clock minus the computer's at the snapshot.",
         [](const TFleetState &s) { return s.ClockOffsetSecs; }},
        {"zorv740_health_state", "The worst state of the latest check: 0 normal, 1 warning, 2 error.",
         [](const TFleetState &s) { return s.Worst ? FleetState::StateNumber(*s.Worst) : std::nullopt; }},
    };
    return metrics;
}

QString Labels(const TFleetState &state)
{
    // Every gauge line of a state carries these three labels, e.g.
    // kkt_num="123",name="Касса",address="…"; each value is escaped by LabelValue.
    return u"kkt_num=\""_s + LabelValue(state.KktNum) + u"\",name=\""_s + LabelValue(state.Name)
           + u"\",address=\""_s + LabelValue(state.Address) + u'"';
}

QString Head(const char *name, const char *help)
{
    // %1 appears twice and one arg() fills both places.
    return u"# HELP %1 %2\n# TYPE %1 gauge\n"_s.arg(QLatin1StringView(name), QLatin1StringView(help));
}

} // namespace

QString LabelValue(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // A backslash or quote gets a backslash in front and a line end becomes the two characters \n,
    // e.g. a"b becomes a\"b. Any other character below 0x20, and DEL, becomes a space.
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"')
            escaped += u'\\';
        if (c == u'\n')
            escaped += u"\\n"_s;
        else
            escaped += c.unicode() < 0x20 || c.unicode() == 0x7f ? QChar(u' ') : c;
    }
    return escaped;
}

QByteArray Text(const QList<TFleetState> &states)
{
    QString text;
    QStringList labels;
    // The labels are built once per state and reused by every gauge below, since they do not
    // change between gauges.
    labels.reserve(states.size());
    for (const TFleetState &state : states)
        labels.append(Labels(state));
    // Lines are grouped by gauge, as the format wants each name's lines together under one HELP
    // and TYPE.
    for (const TMetric &metric : Metrics()) {
        QString lines;
        for (qsizetype i = 0; i < states.size(); ++i)
            if (const std::optional<qint64> value = metric.Value(states.at(i)))
                lines += QString::fromLatin1(metric.Name) + u'{' + labels.at(i) + u"} "_s + QString::number(*value)
                         + u'\n';
        // A gauge no state has a value for is left out entirely, head included.
        if (!lines.isEmpty())
            text += Head(metric.Name, metric.Help) + lines;
    }
    QString checks;
    // Per-check states follow, one line per check of each state, with the check's name as an extra
    // label; a check whose state has no number is skipped.
    for (qsizetype i = 0; i < states.size(); ++i)
        for (const TFleetCheck &check : states.at(i).Checks)
            if (const std::optional<int> value = FleetState::StateNumber(check.State))
                checks += u"zorv740_check_state{"_s + labels.at(i) + u",check=\""_s + LabelValue(check.Check)
                          + u"\"} "_s + QString::number(*value) + u'\n';
    if (!checks.isEmpty())
        text += Head("zorv740_check_state",
                     "State of one check of the latest run: 0 normal, 1 warning, 2 error; a check without data is "
                     "left out.")
                + checks;
    // The file is UTF-8, so Cyrillic names in labels pass as they are.
    return text.toUtf8();
}

bool Write(const QString &path, const QByteArray &text, QString &error)
{
    const QFileInfo info(path);
    // The suffix is checked on the path as typed, case-sensitively.
    if (!path.endsWith(u".prom"_s)) {
        error = u"файл метрик должен оканчиваться на .prom (так его читает node_exporter): "_s + path;
        return false;
    }
    // A symbolic link is refused even when it points at a regular file, and so is an existing
    // directory or device. A path that does not exist yet passes.
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        error = u"%1 — не обычный файл; метрики пишутся только в обычный файл"_s.arg(path);
        return false;
    }
    // The folder is not created here; a missing one is an error.
    if (!info.absoluteDir().exists()) {
        error = u"нет папки %1"_s.arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    // A short write counts as a failure. Without commit(), QSaveFile discards its temporary file,
    // and the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = u"не удается записать %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace FleetMetrics
