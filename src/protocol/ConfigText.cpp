/*
 * Converts between the register's JSON configuration files and TConfigParams. Each section's
 * object members are declared once as key-to-field bindings, and the same tables drive both
 * reading (ReadMembers) and writing (PutMembers); the option array goes by its own field table.
 * Reading fills whichever sections the text holds and stops at the first exception a TJson reader
 * throws. Writing starts from the file's current text, which must first read in full into a
 * scratch record; only then are the chosen section's members merged over it, so keys the bindings
 * do not name survive.
 */
#include "protocol/ConfigText.h"

#include "protocol/Json.h"

#include <array>
#include <type_traits>
#include <variant>

namespace {

// Only the first 22 elements of "options.opt" map to fields: extra elements are ignored on read
// and left untouched on write.
constexpr int OptionCount = 22;
// PutOptions never overwrites the element at this index, yet ReadOptions still reads it into
// TConfigOptions::Reserved.
constexpr int ReservedOption = 3;

// The fields of TConfigOptions in the order of "options.opt".
const std::array<int TConfigOptions::*, OptionCount> OptionFields = {
    &TConfigOptions::PrintBrightness, &TConfigOptions::SysFontNum, &TConfigOptions::QRCodeSize,
    &TConfigOptions::Reserved, &TConfigOptions::PaperWidth, &TConfigOptions::PaperCutMode,
    &TConfigOptions::ExtFontNum, &TConfigOptions::PrintCheckMode, &TConfigOptions::ItogFontNum,
    &TConfigOptions::ItogXScale, &TConfigOptions::ItogYScale, &TConfigOptions::MoneyBoxPulseDuration,
    &TConfigOptions::MoneyBoxPauseDuration, &TConfigOptions::MoneyBoxRepeatCount,
    &TConfigOptions::MoneyBoxOpeningControl, &TConfigOptions::CashMode, &TConfigOptions::StepCountBeforeCut,
    &TConfigOptions::FNBaudRate, &TConfigOptions::StepCutter, &TConfigOptions::DelayFNCMD,
    &TConfigOptions::WifiReboot, &TConfigOptions::TimeZone,
};

// One member of a section's JSON object and the record's field that holds
// it: reading and writing go by the same declaration.
template <class TRecord> struct TMemberBinding
{
    const char16_t *Key;
    std::variant<QString TRecord::*, int TRecord::*, bool TRecord::*> Field;
};

// Keep N equal to the number of bindings listed; any extra slot would hold a null Key and a null
// member pointer.
template <class TRecord, std::size_t N> using TBindings = std::array<TMemberBinding<TRecord>, N>;

const TBindings<TConfigEthernetParams, 5> InterfaceMembers = {{
    {u"ip", &TConfigEthernetParams::IP},
    {u"mask", &TConfigEthernetParams::Mask},
    {u"gate", &TConfigEthernetParams::Gate},
    {u"dns", &TConfigEthernetParams::DNS},
    {u"dhcp", &TConfigEthernetParams::DHCP},
}};

const TBindings<TConfigAPParams, 7> AccessPointMembers = {{
    {u"ssid", &TConfigAPParams::SS_ID},
    {u"pasw", &TConfigAPParams::Pasw},
    {u"ip", &TConfigAPParams::IP},
    {u"mask", &TConfigAPParams::Mask},
    {u"gate", &TConfigAPParams::Gate},
    {u"dns", &TConfigAPParams::DNS},
    {u"dhcp", &TConfigAPParams::DHCP},
}};

const TBindings<TConfigOFDParams, 9> OfdMembers = {{
    {u"url_ofd", &TConfigOFDParams::OfdUrl},
    {u"port_ofd", &TConfigOFDParams::OfdPort},
    {u"timer_ofd", &TConfigOFDParams::OfdWaitTimeout},
    {u"url_oism", &TConfigOFDParams::OismUrl},
    {u"port_oism", &TConfigOFDParams::OismPort},
    {u"timer_oism", &TConfigOFDParams::OismWaitTimeout},
    {u"url_okp", &TConfigOFDParams::OkpUrl},
    {u"port_okp", &TConfigOFDParams::OkpPort},
    {u"timer_okp", &TConfigOFDParams::OkpWaitTimeout},
}};

const TBindings<TConfigServersParams, 7> ServerMembers = {{
    {u"tcp.port", &TConfigServersParams::TcpPort},
    {u"tcp.use", &TConfigServersParams::TcpEnabled},
    {u"websocket.port", &TConfigServersParams::WebsocketPort},
    {u"websocket.use", &TConfigServersParams::WebsocketEnabled},
    {u"http.port", &TConfigServersParams::HttpPort},
    {u"http.use", &TConfigServersParams::HttpEnabled},
    {u"password", &TConfigServersParams::ConnectionPassword},
}};

// "num" is written apart: the administrator is user 0 whatever the record holds.
const TBindings<TConfigUserParams, 3> UserMembers = {{
    {u"login", &TConfigUserParams::Login},
    {u"name", &TConfigUserParams::Name},
    {u"pasw", &TConfigUserParams::Pasw},
}};

const TBindings<TConfigHeaders, 2> HeaderMembers = {{
    {u"head", &TConfigHeaders::Head},
    {u"tile", &TConfigHeaders::Tile},
}};

// Assigns each bound field from its key: QString fields through ReadText, int fields through
// ReadInt, and the remaining bool alternative through ReadFlag. If a reader throws, the fields
// already assigned keep their values and the exception passes out to ReadConfigValues.
template <class TRecord, std::size_t N>
void ReadMembers(const TJsonValue &object, TRecord &record, const TBindings<TRecord, N> &members)
{
    for (const TMemberBinding<TRecord> &member : members) {
        const QStringView key(member.Key);
        std::visit(
            [&](auto field) {
                auto &value = record.*field;
                using TValue = std::remove_reference_t<decltype(value)>;
                if constexpr (std::is_same_v<TValue, QString>)
                    value = TJson::ReadText(object, key);
                else if constexpr (std::is_same_v<TValue, int>)
                    value = TJson::ReadInt(object, key);
                else
                    value = TJson::ReadFlag(object, key);
            },
            member.Field);
    }
}

// Writes every bound member into the object, text through FromText and numbers and flags as they
// are; members of the object that no binding names are kept.
template <class TRecord, std::size_t N>
void PutMembers(TJsonValue &object, const TRecord &record, const TBindings<TRecord, N> &members)
{
    for (const TMemberBinding<TRecord> &member : members) {
        const QStringView key(member.Key);
        std::visit(
            [&](auto field) {
                const auto &value = record.*field;
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, QString>)
                    TJson::Set(object, key, TJson::FromText(value));
                else
                    TJson::Set(object, key, value);
            },
            member.Field);
    }
}

// The members of the object at the key; an absent one reads as empty.
template <class TRecord, std::size_t N>
void ReadMembersAt(const TJsonValue &root, QStringView key, TRecord &record, const TBindings<TRecord, N> &members)
{
    // A missing object reads as this empty one, so every field gets what the readers return for an
    // absent key instead of keeping its old value.
    static const TJsonValue empty = TJsonValue::object();
    const TJsonValue *object = TJson::Find(root, key);
    ReadMembers(object ? *object : empty, record, members);
}

void ReadNet(const TJsonValue &root, TConfigNetOptions &net)
{
    net.CurrentInterface = TJson::ReadInt(root, u"netcfg.cur");
    // The access-point list is replaced only when the key holds an array; otherwise it keeps what
    // it had.
    if (const TJsonValue *aps = TJson::Find(root, u"netcfg.ap"); aps && aps->is_array()) {
        net.APs.clear();
        for (const TJsonValue &element : *aps) {
            TConfigAPParams ap;
            ReadMembers(element, ap, AccessPointMembers);
            net.APs.append(ap);
        }
    }
    ReadMembersAt(root, u"netcfg.eth", net.Ethernet, InterfaceMembers);
    ReadMembersAt(root, u"netcfg.rndis", net.Rndis, InterfaceMembers);
}

// Replaces the list with one entry per array element; anything other than an array leaves the list
// empty.
void ReadUsers(const TJsonValue &users, QList<TConfigUserParams> &params)
{
    params.clear();
    if (!users.is_array())
        return;
    for (const TJsonValue &element : users) {
        TConfigUserParams user;
        user.Num = TJson::ReadInt(element, u"num");
        ReadMembers(element, user, UserMembers);
        params.append(user);
    }
}

// Copies array elements by position into the option fields, Reserved included. A 10-element array
// sets the first 10 fields and leaves the rest as they were, and a non-array changes nothing.
void ReadOptions(const TJsonValue &opt, TConfigOptions &options)
{
    if (!opt.is_array())
        return;
    const int count = static_cast<int>(std::min<std::size_t>(opt.size(), OptionCount));
    // TimeZone (element 21) is range-checked afterwards only when the array reached it: 12 there
    // becomes 0, while a shorter array leaves the field unchecked.
    for (int index = 0; index < count; ++index)
        options.*OptionFields[static_cast<std::size_t>(index)] = TJson::AsInt(opt[static_cast<std::size_t>(index)]);
    // The register knows time zones 1 to 11 only.
    if (opt.size() >= OptionCount && (options.TimeZone < 1 || options.TimeZone > 11))
        options.TimeZone = 0;
}

// The array at the key, made one when it is absent or something else, and
// resized at its end to `count` elements.
TJsonValue &SizedArray(TJsonValue &root, QStringView key, qsizetype count)
{
    // Ensure yields the value at the key and creates it when absent; a non-array value there is
    // replaced whole.
    TJsonValue &array = TJson::Ensure(root, key);
    if (!array.is_array())
        array = TJsonValue::array();
    // Padding elements are empty objects for PutMembers to fill. Surplus elements go from the end,
    // so 3 stored users and 1 in the record leave only the first element.
    while (static_cast<qsizetype>(array.size()) < count)
        array.push_back(TJsonValue::object());
    while (static_cast<qsizetype>(array.size()) > count)
        array.erase(array.size() - 1);
    return array;
}

// Each access point is merged into the stored element at its index, so the unbound keys of that
// element survive; stored access points beyond the list are dropped.
void PutNet(TJsonValue &root, const TConfigNetOptions &net)
{
    TJson::Set(root, u"netcfg.cur", net.CurrentInterface);
    PutMembers(TJson::Ensure(root, u"netcfg.eth"), net.Ethernet, InterfaceMembers);
    PutMembers(TJson::Ensure(root, u"netcfg.rndis"), net.Rndis, InterfaceMembers);
    TJsonValue &aps = SizedArray(root, u"netcfg.ap", net.APs.size());
    for (qsizetype index = 0; index < net.APs.size(); ++index)
        PutMembers(aps[static_cast<std::size_t>(index)], net.APs[index], AccessPointMembers);
}

// Writes the option fields into "options.opt" by position and keeps elements past the 22nd as well
// as the register's Reserved element; a missing or non-array value starts a fresh array.
void PutOptions(TJsonValue &root, const TConfigOptions &options)
{
    TJsonValue &opt = TJson::Ensure(root, u"options.opt");
    if (!opt.is_array())
        opt = TJsonValue::array();
    // Positions are visited in order, so a short array always has size equal to position and
    // push_back lands at that index; a 2-element array grows to 22 with 0 at index 3.
    for (int index = 0; index < OptionCount; ++index) {
        const auto position = static_cast<std::size_t>(index);
        if (index == ReservedOption) {
            // The reserved element belongs to the register: only filled in
            // when the array is too short to have one.
            if (opt.size() <= position)
                opt.push_back(0);
            continue;
        }
        const int value = options.*OptionFields[position];
        if (opt.size() <= position)
            opt.push_back(value);
        else
            opt[position] = value;
    }
}

// Resizes "users" to the record's list and merges each user into the element at its index.
void PutUsers(TJsonValue &root, const QList<TConfigUserParams> &users)
{
    TJsonValue &array = SizedArray(root, u"users", users.size());
    for (qsizetype index = 0; index < users.size(); ++index) {
        const TConfigUserParams &user = users[index];
        TJsonValue &element = array[static_cast<std::size_t>(index)];
        // The administrator is user 0 whatever number the record holds.
        TJson::Set(element, u"num", user.Login == QLatin1String("admin") ? 0 : user.Num);
        PutMembers(element, user, UserMembers);
    }
}

// Reads every section the object holds; false when a value cannot be read,
// which ends the reading with the fields read before it kept.
bool ReadConfigValues(const TJsonValue &root, TConfigParams &params)
{
    // Sections are read in this fixed order, netcfg first and options last, and only when their
    // key is present. An exception leaves every earlier section filled and every later one
    // untouched.
    try {
        if (TJson::Find(root, u"netcfg"))
            ReadNet(root, params.Net);
        if (const TJsonValue *headers = TJson::Find(root, u"headers"))
            ReadMembers(*headers, params.Headers, HeaderMembers);
        if (const TJsonValue *ofd = TJson::Find(root, u"ofd"))
            ReadMembers(*ofd, params.OFD, OfdMembers);
        if (const TJsonValue *servers = TJson::Find(root, u"servers"))
            ReadMembers(*servers, params.Servers, ServerMembers);
        if (const TJsonValue *users = TJson::Find(root, u"users"))
            ReadUsers(*users, params.Users);
        if (const TJsonValue *opt = TJson::Find(root, u"options.opt"))
            ReadOptions(*opt, params.Options);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

} // namespace

// csAll and any number outside csHeaders to csUsers give an empty path.
QString ConfigFilePath(int section)
{
    switch (section) {
    case csHeaders: return QStringLiteral("/base/cfg/headers.cfg");
    case csNet: return QStringLiteral("/base/cfg/net.cfg");
    case csOFD: return QStringLiteral("/base/cfg/ofd.cfg");
    case csOptions: return QStringLiteral("/base/cfg/options.cfg");
    case csServers: return QStringLiteral("/base/cfg/servers.cfg");
    case csUsers: return QStringLiteral("/base/cfg/users.cfg");
    default: return QString();
    }
}

QList<int> ConfigSections(int mode)
{
    if (mode == csAll)
        return {csHeaders, csNet, csOFD, csOptions, csServers, csUsers};
    // Relies on csHeaders to csUsers being consecutive: 3 (csOFD) gives {3}, and 7 gives nothing.
    if (mode >= csHeaders && mode <= csUsers)
        return {mode};
    return {};
}

// Whether ReadConfigValues stopped early is not reported; the record simply holds what was read.
void ParseConfigText(const QString &text, TConfigParams &params)
{
    if (const std::optional<TJsonValue> root = TJson::Parse(text); root && root->is_object())
        ReadConfigValues(*root, params);
}

// Applies BuildConfigText's two checks in the same order, so each nullopt it returns has the
// matching message here.
QString ConfigWriteRefusal(const QString &path, const QString &currentText)
{
    const std::optional<TJsonValue> root = TJson::Parse(currentText);
    if (!root || !root->is_object())
        return QStringLiteral("Файл %1 на ККТ не содержит настроек в формате JSON, он не перезаписан").arg(path);
    TConfigParams scratch;
    if (!ReadConfigValues(*root, scratch))
        return QStringLiteral("Файл %1 на ККТ содержит значение, которое программа не может прочитать, "
                              "он не перезаписан").arg(path);
    return QString();
}

// Parses the current text and proves it reads in full into a throwaway record. It then overwrites
// only the chosen section's members in the parsed document and serialises the whole document
// again. A section number with no case returns the current document re-serialised and otherwise
// unchanged.
std::optional<QByteArray> BuildConfigText(int section, const TConfigParams &params, const QString &currentText)
{
    std::optional<TJsonValue> root = TJson::Parse(currentText);
    if (!root || !root->is_object())
        return std::nullopt;
    // The record cannot hold what the reading stopped at, nor what it skipped
    // after it: writing the section would put our values over the register's.
    TConfigParams scratch;
    if (!ReadConfigValues(*root, scratch))
        return std::nullopt;
    switch (section) {
    case csHeaders:
        PutMembers(TJson::Ensure(*root, u"headers"), params.Headers, HeaderMembers);
        break;
    case csNet: PutNet(*root, params.Net); break;
    case csOFD:
        PutMembers(TJson::Ensure(*root, u"ofd"), params.OFD, OfdMembers);
        break;
    case csOptions: PutOptions(*root, params.Options); break;
    case csServers:
        PutMembers(TJson::Ensure(*root, u"servers"), params.Servers, ServerMembers);
        break;
    case csUsers: PutUsers(*root, params.Users); break;
    default: break;
    }
    return TJson::Serialize(*root, TJsonStyle::Compact).toUtf8();
}
