/*
 * Builds the exported state of each register from its latest history snapshot, and writes the
 * measures a health run stores in that snapshot. From copies the snapshot's fields, counts ages
 * and the days left until FnExpiry from the given now, then reads findings and measures back out
 * of the snapshot's JSON data. MeasuresJson produces the measures part that ReadData later reads.
 * A member that is missing or of the wrong JSON type stays empty rather than becoming zero.
 */
#include "fleet/FleetState.h"

#include "health/HealthReading.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace FleetState {

namespace {

constexpr qint64 SecsPerDay = 86400;
constexpr qsizetype LongestKktNum = 32;

std::optional<int> AgeDays(const std::optional<QDateTime> &since, const QDateTime &now)
{
    // An absent or invalid date gives no age; the age truncates to whole days, so 1.9 days reads
    // as 1.
    if (!since || !since->isValid() || *since > now)
        return std::nullopt; // a date after now proves no age
    return int(since->secsTo(now) / SecsPerDay);
}

// Members of the data's "measures"; anything else reads as absent.
std::optional<qint64> Number(const TFleetJson &measures, const char *name)
{
    const auto found = measures.find(name);
    // Only integer JSON values count; a float, string or null reads as absent.
    if (found == measures.end() || !found->is_number_integer())
        return std::nullopt;
    return found->get<qint64>();
}

void ReadData(const QString &data, TFleetState &state)
{
    // Parsing without exceptions yields a discarded value on bad text, which is not an object, so
    // unreadable data leaves the state as From filled it.
    const TFleetJson json = TFleetJson::parse(data.toStdString(), nullptr, false);
    if (!json.is_object())
        return;
    if (const auto findings = json.find("findings"); findings != json.end() && findings->is_array())
        for (const TFleetJson &row : *findings) {
            if (!row.is_object() || !row.value("check", TFleetJson()).is_string()
                || !row.value("state", TFleetJson()).is_string())
                continue;
            const auto rowState = StateFromText(QString::fromStdString(row["state"].get<std::string>()));
            // Unknown state texts and information rows are dropped, as the Checks field promises.
            if (!rowState || *rowState == hsInfo)
                continue;
            const TFleetJson value = row.value("value", TFleetJson());
            state.Checks.append({.Check = QString::fromStdString(row["check"].get<std::string>()),
                                 .State = *rowState,
                                 .Value = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                            : QString()});
        }
    const auto measures = json.find("measures");
    if (measures == json.end() || !measures->is_object())
        return;
    state.ClockOffsetSecs = Number(*measures, "clockOffsetSeconds");
    state.ShiftOpenSecs = Number(*measures, "shiftOpenSeconds");
    if (const auto open = measures->find("shiftOpen"); open != measures->end() && open->is_boolean())
        state.ShiftOpen = open->get<bool>();
}

} // namespace

TFleetJson MeasuresJson(const THealthReading &reading, const QDateTime &now)
{
    // All three keys start as null, so the measures always have the same members, with null where
    // the register gave nothing.
    TFleetJson measures = {{"clockOffsetSeconds", nullptr}, {"shiftOpen", nullptr}, {"shiftOpenSeconds", nullptr}};
    const QDateTime kkt = reading.KktClock ? reading.KktClock->ToQDateTime() : QDateTime();
    // Positive when the register's clock is ahead: computer 12:00:00 and register 12:00:05 give 5.
    if (kkt.isValid() && reading.ComputerClock.isValid())
        measures["clockOffsetSeconds"] = reading.ComputerClock.secsTo(kkt);
    if (!reading.Has(u"shiftInfo.isOpen"_s))
        return measures;
    const TShiftInfo &shift = reading.Status.ShiftInfo;
    measures["shiftOpen"] = shift.IsOpen;
    if (!shift.IsOpen) {
        measures["shiftOpenSeconds"] = 0;
        return measures;
    }
    const QDateTime opened = shift.LastOpen.ToQDateTime();
    // Counted only from a reported, non-zero open time that is not after now; otherwise the key
    // stays null even though the shift is open.
    if (reading.Has(u"shiftInfo.lastOpen"_s) && !shift.LastOpen.IsZero() && opened.isValid()
        && opened <= now)
        measures["shiftOpenSeconds"] = opened.secsTo(now);
    return measures;
}

TFleetState From(const TFleetLatest &latest, const QDateTime &now)
{
    const TFleetSnapshot &snapshot = latest.Snapshot;
    // Worst is parsed only for health snapshots; a status snapshot leaves it empty whatever its
    // Worst text says.
    TFleetState state{.KktNum = snapshot.KktNum,
                      .Name = snapshot.Name,
                      .Address = snapshot.Address,
                      .Model = snapshot.Model,
                      .TakenAt = snapshot.TakenAt,
                      .Kind = snapshot.Kind,
                      .Worst = snapshot.Kind == u"health"_s ? StateFromText(snapshot.Worst) : std::nullopt,
                      .Answered = latest.Answered,
                      .Error = latest.Error,
                      .FnExpiry = snapshot.FnExpiry,
                      .UnsentDocs = snapshot.UnsentDocs,
                      // Nothing waiting has waited no time.
                      .OldestDocDays = snapshot.UnsentDocs == 0 ? 0 : AgeDays(snapshot.OldestUnsentDoc, now),
                      .UnsentNotifications = snapshot.UnsentNotifications,
                      .OldestNotificationDays = snapshot.UnsentNotifications == 0
                                                    ? 0
                                                    : AgeDays(snapshot.OldestUnsentNotification, now)};
    // daysTo counts calendar days from now's date and turns negative once the expiry has passed.
    if (snapshot.FnExpiry && snapshot.FnExpiry->isValid())
        state.FnDaysLeft = int(now.date().daysTo(*snapshot.FnExpiry));
    ReadData(snapshot.Data, state);
    return state;
}

bool Read(TFleetHistory &history, const QDateTime &now, QList<TFleetState> &states)
{
    // Cleared first, so on failure the caller is left with no states rather than stale ones.
    states.clear();
    QList<TFleetLatest> latest;
    if (!history.Latest(latest))
        return false;
    states.reserve(latest.size());
    for (const TFleetLatest &each : std::as_const(latest))
        states.append(From(each, now));
    return true;
}

std::optional<int> StateNumber(THealthState state)
{
    switch (state) {
    case hsNormal:
        return 0;
    case hsWarning:
        return 1;
    case hsError:
        return 2;
    case hsInfo:
    case hsNoData:
        break;
    }
    return std::nullopt;
}

std::optional<THealthState> StateFromText(const QString &text)
{
    // Matches the exact text HealthStateText gives; any other text, including one that differs
    // only in case, yields nothing.
    for (const THealthState state : {hsNormal, hsWarning, hsError, hsInfo, hsNoData})
        if (HealthStateText(state) == text)
            return state;
    return std::nullopt;
}

bool IsKktNum(const QString &text)
{
    // Between one and 32 characters, each an ASCII digit; "0123" passes.
    if (text.isEmpty() || text.size() > LongestKktNum)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace FleetState
