#include "protocol/ConfigText.h"

#include "protocol/Json.h"

#include <array>

namespace {

constexpr int OptionCount = 22;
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

QString Text(const TJsonValue &object, QStringView key)
{
    return TJson::ReadText(object, key);
}

int Int(const TJsonValue &object, QStringView key)
{
    return TJson::ReadInt(object, key);
}

bool Flag(const TJsonValue &object, QStringView key)
{
    return TJson::ReadFlag(object, key);
}

void ReadInterface(const TJsonValue &root, const QString &prefix, TConfigEthernetParams &params)
{
    params.IP = Text(root, QString(prefix + QLatin1String(".ip")));
    params.Mask = Text(root, QString(prefix + QLatin1String(".mask")));
    params.Gate = Text(root, QString(prefix + QLatin1String(".gate")));
    params.DNS = Text(root, QString(prefix + QLatin1String(".dns")));
    params.DHCP = Flag(root, QString(prefix + QLatin1String(".dhcp")));
}

void ReadNet(const TJsonValue &root, TConfigNetOptions &net)
{
    net.CurrentInterface = Int(root, u"netcfg.cur");
    if (const TJsonValue *aps = TJson::Find(root, u"netcfg.ap"); aps && aps->is_array()) {
        net.APs.clear();
        for (const TJsonValue &element : *aps) {
            TConfigAPParams ap;
            ap.SS_ID = Text(element, u"ssid");
            ap.Pasw = Text(element, u"pasw");
            ap.IP = Text(element, u"ip");
            ap.Mask = Text(element, u"mask");
            ap.Gate = Text(element, u"gate");
            ap.DNS = Text(element, u"dns");
            ap.DHCP = Flag(element, u"dhcp");
            net.APs.append(ap);
        }
    }
    ReadInterface(root, QStringLiteral("netcfg.eth"), net.Ethernet);
    ReadInterface(root, QStringLiteral("netcfg.rndis"), net.Rndis);
}

void ReadOFD(const TJsonValue &ofd, TConfigOFDParams &params)
{
    params.OfdUrl = Text(ofd, u"url_ofd");
    params.OfdPort = Int(ofd, u"port_ofd");
    params.OfdWaitTimeout = Int(ofd, u"timer_ofd");
    params.OismUrl = Text(ofd, u"url_oism");
    params.OismPort = Int(ofd, u"port_oism");
    params.OismWaitTimeout = Int(ofd, u"timer_oism");
    params.OkpUrl = Text(ofd, u"url_okp");
    params.OkpPort = Int(ofd, u"port_okp");
    params.OkpWaitTimeout = Int(ofd, u"timer_okp");
}

void ReadServers(const TJsonValue &servers, TConfigServersParams &params)
{
    params.TcpPort = Int(servers, u"tcp.port");
    params.TcpEnabled = Flag(servers, u"tcp.use");
    params.WebsocketPort = Int(servers, u"websocket.port");
    params.WebsocketEnabled = Flag(servers, u"websocket.use");
    params.HttpPort = Int(servers, u"http.port");
    params.HttpEnabled = Flag(servers, u"http.use");
    params.ConnectionPassword = Text(servers, u"password");
}

void ReadUsers(const TJsonValue &users, QList<TConfigUserParams> &params)
{
    params.clear();
    if (!users.is_array())
        return;
    for (const TJsonValue &element : users) {
        TConfigUserParams user;
        user.Num = Int(element, u"num");
        user.Login = Text(element, u"login");
        user.Name = Text(element, u"name");
        user.Pasw = Text(element, u"pasw");
        params.append(user);
    }
}

void ReadOptions(const TJsonValue &opt, TConfigOptions &options)
{
    if (!opt.is_array())
        return;
    const int count = static_cast<int>(std::min<std::size_t>(opt.size(), OptionCount));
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
    TJsonValue &array = TJson::Ensure(root, key);
    if (!array.is_array())
        array = TJsonValue::array();
    while (static_cast<qsizetype>(array.size()) < count)
        array.push_back(TJsonValue::object());
    while (static_cast<qsizetype>(array.size()) > count)
        array.erase(array.size() - 1);
    return array;
}

void PutText(TJsonValue &object, QStringView key, const QString &text)
{
    TJson::Set(object, key, TJson::FromText(text));
}

void PutInterface(TJsonValue &root, QStringView prefix, const TConfigEthernetParams &params)
{
    TJsonValue &object = TJson::Ensure(root, prefix);
    PutText(object, u"ip", params.IP);
    PutText(object, u"mask", params.Mask);
    PutText(object, u"gate", params.Gate);
    PutText(object, u"dns", params.DNS);
    TJson::Set(object, u"dhcp", params.DHCP);
}

void PutNet(TJsonValue &root, const TConfigNetOptions &net)
{
    TJson::Set(root, u"netcfg.cur", net.CurrentInterface);
    PutInterface(root, u"netcfg.eth", net.Ethernet);
    PutInterface(root, u"netcfg.rndis", net.Rndis);
    TJsonValue &aps = SizedArray(root, u"netcfg.ap", net.APs.size());
    for (qsizetype index = 0; index < net.APs.size(); ++index) {
        const TConfigAPParams &ap = net.APs[index];
        TJsonValue &element = aps[static_cast<std::size_t>(index)];
        PutText(element, u"ssid", ap.SS_ID);
        PutText(element, u"pasw", ap.Pasw);
        PutText(element, u"ip", ap.IP);
        PutText(element, u"mask", ap.Mask);
        PutText(element, u"gate", ap.Gate);
        PutText(element, u"dns", ap.DNS);
        TJson::Set(element, u"dhcp", ap.DHCP);
    }
}

void PutOFD(TJsonValue &root, const TConfigOFDParams &params)
{
    TJsonValue &ofd = TJson::Ensure(root, u"ofd");
    PutText(ofd, u"url_ofd", params.OfdUrl);
    TJson::Set(ofd, u"port_ofd", params.OfdPort);
    TJson::Set(ofd, u"timer_ofd", params.OfdWaitTimeout);
    PutText(ofd, u"url_oism", params.OismUrl);
    TJson::Set(ofd, u"port_oism", params.OismPort);
    TJson::Set(ofd, u"timer_oism", params.OismWaitTimeout);
    PutText(ofd, u"url_okp", params.OkpUrl);
    TJson::Set(ofd, u"port_okp", params.OkpPort);
    TJson::Set(ofd, u"timer_okp", params.OkpWaitTimeout);
}

void PutOptions(TJsonValue &root, const TConfigOptions &options)
{
    TJsonValue &opt = TJson::Ensure(root, u"options.opt");
    if (!opt.is_array())
        opt = TJsonValue::array();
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

void PutServers(TJsonValue &root, const TConfigServersParams &params)
{
    TJsonValue &servers = TJson::Ensure(root, u"servers");
    TJson::Set(servers, u"tcp.port", params.TcpPort);
    TJson::Set(servers, u"tcp.use", params.TcpEnabled);
    TJson::Set(servers, u"websocket.port", params.WebsocketPort);
    TJson::Set(servers, u"websocket.use", params.WebsocketEnabled);
    TJson::Set(servers, u"http.port", params.HttpPort);
    TJson::Set(servers, u"http.use", params.HttpEnabled);
    PutText(servers, u"password", params.ConnectionPassword);
}

void PutUsers(TJsonValue &root, const QList<TConfigUserParams> &users)
{
    TJsonValue &array = SizedArray(root, u"users", users.size());
    for (qsizetype index = 0; index < users.size(); ++index) {
        const TConfigUserParams &user = users[index];
        TJsonValue &element = array[static_cast<std::size_t>(index)];
        // The administrator is user 0 whatever number the record holds.
        TJson::Set(element, u"num", user.Login == QLatin1String("admin") ? 0 : user.Num);
        PutText(element, u"login", user.Login);
        PutText(element, u"name", user.Name);
        PutText(element, u"pasw", user.Pasw);
    }
}

// Reads every section the object holds; false when a value cannot be read,
// which ends the reading with the fields read before it kept.
bool ReadConfigValues(const TJsonValue &root, TConfigParams &params)
{
    try {
        if (TJson::Find(root, u"netcfg"))
            ReadNet(root, params.Net);
        if (const TJsonValue *headers = TJson::Find(root, u"headers")) {
            params.Headers.Head = Text(*headers, u"head");
            params.Headers.Tile = Text(*headers, u"tile");
        }
        if (const TJsonValue *ofd = TJson::Find(root, u"ofd"))
            ReadOFD(*ofd, params.OFD);
        if (const TJsonValue *servers = TJson::Find(root, u"servers"))
            ReadServers(*servers, params.Servers);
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
    if (mode >= csHeaders && mode <= csUsers)
        return {mode};
    return {};
}

void ParseConfigText(const QString &text, TConfigParams &params)
{
    if (const std::optional<TJsonValue> root = TJson::Parse(text); root && root->is_object())
        ReadConfigValues(*root, params);
}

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
        PutText(*root, u"headers.head", params.Headers.Head);
        PutText(*root, u"headers.tile", params.Headers.Tile);
        break;
    case csNet: PutNet(*root, params.Net); break;
    case csOFD: PutOFD(*root, params.OFD); break;
    case csOptions: PutOptions(*root, params.Options); break;
    case csServers: PutServers(*root, params.Servers); break;
    case csUsers: PutUsers(*root, params.Users); break;
    default: break;
    }
    return TJson::Serialize(*root, TJsonStyle::Compact).toUtf8();
}
