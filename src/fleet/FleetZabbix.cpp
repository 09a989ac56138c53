/*
 * Answers a Zabbix agent from the fleet history: Discovery lists the registers for low-level
 * discovery, and Keys and Value both walk one shared key table, so every key that Keys reports is
 * one that Value can answer. Each table entry pairs a key with a reader that returns nothing when
 * the register did not give that value. Value turns that empty result into an empty string.
 */
#include "fleet/FleetZabbix.h"

#include "fleet/FleetJson.h"

#include <functional>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace FleetZabbix {

namespace {

using TValue = std::function<std::optional<qint64>(const TFleetState &)>;

// The readers return std::nullopt for a value the state lacks. The table's order is the order Keys
// reports.
const QList<std::pair<QString, TValue>> &Items()
{
    // A function-local static is built once, on first use, and C++ makes that first build
    // thread-safe.
    static const QList<std::pair<QString, TValue>> items = {
        {u"answered"_s, [](const TFleetState &s) { return std::optional<qint64>(s.Answered ? 1 : 0); }},
        {u"fn.days"_s, [](const TFleetState &s) { return s.FnDaysLeft ? std::optional<qint64>(*s.FnDaysLeft) : std::nullopt; }},
        {u"unsent.docs"_s, [](const TFleetState &s) { return std::optional<qint64>(s.UnsentDocs); }},
        {u"unsent.docs.days"_s,
         [](const TFleetState &s) { return s.OldestDocDays ? std::optional<qint64>(*s.OldestDocDays) : std::nullopt; }},
        {u"unsent.notifications"_s, [](const TFleetState &s) { return std::optional<qint64>(s.UnsentNotifications); }},
        {u"unsent.notifications.days"_s,
         [](const TFleetState &s) {
             return s.OldestNotificationDays ? std::optional<qint64>(*s.OldestNotificationDays) : std::nullopt;
         }},
        {u"shift.open.seconds"_s, [](const TFleetState &s) { return s.ShiftOpenSecs; }},
        {u"clock.offset"_s, [](const TFleetState &s) { return s.ClockOffsetSecs; }},
        {u"state"_s,
         [](const TFleetState &s) {
             // Gives no number when there is no worst state, or when StateNumber has no number for
             // it.
             const std::optional<int> n = s.Worst ? FleetState::StateNumber(*s.Worst) : std::nullopt;
             return n ? std::optional<qint64>(*n) : std::nullopt;
         }},
        {u"taken"_s, [](const TFleetState &s) { return std::optional(s.TakenAt.toSecsSinceEpoch()); }},
    };
    return items;
}

} // namespace

QByteArray Discovery(const QList<TFleetState> &states)
{
    // An empty list, or one where no factory number passes IsKktNum, gives "[]".
    TFleetJson rows = TFleetJson::array();
    for (const TFleetState &state : states)
        if (FleetState::IsKktNum(state.KktNum))
            rows.push_back({{"{#KKTNUM}", FleetJson::Text(state.KktNum)},
                            {"{#NAME}", FleetJson::Text(state.Name)},
                            {"{#ADDRESS}", FleetJson::Text(state.Address)}});
    // Compact one-line output. With ensure_ascii false, Cyrillic names stay UTF-8 instead of being
    // escaped, and the replace handler puts U+FFFD in place of invalid UTF-8 instead of throwing.
    return QByteArray::fromStdString(rows.dump(-1, ' ', false, TFleetJson::error_handler_t::replace));
}

QStringList Keys()
{
    QStringList keys;
    for (const auto &item : Items())
        keys.append(item.first);
    return keys;
}

// Exact, case-sensitive lookup. If FnDaysLeft is unset, "fn.days" sets value to "" and returns
// true; for an unknown key the result is false and value is left untouched.
bool Value(const TFleetState &state, const QString &key, QString &value)
{
    for (const auto &[name, read] : Items())
        if (name == key) {
            const std::optional<qint64> number = read(state);
            value = number ? QString::number(*number) : QString();
            return true;
        }
    return false;
}

} // namespace FleetZabbix
