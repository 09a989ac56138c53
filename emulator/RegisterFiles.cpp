/*
 * Builds and keeps the register's own files in its TRegisterFileSystem: JSON configuration texts
 * for six sections, a logo bitmap and a system file, all written by WriteDefaults for a new state.
 * ApplyConfiguration reads those files back through ParseConfigText and copies users, connection
 * password, header, footer and two options into the state. SetUserPassword and
 * SetConnectionPassword change single members of the stored JSON and rewrite the whole file.
 * ReadSysCfg checks a system text against TSysCfgCheck's check value before giving out its number
 * and MAC.
 */
#include "emulator/RegisterFiles.h"

#include "emulator/RegisterState.h"
#include "protocol/ConfigText.h"
#include "protocol/Json.h"
#include "service/SysCfgCheck.h"

#include <QtEndian>

namespace {

// Members the program does not know but must keep: the register reads them.
constexpr int ConfigVersion = 3;

// Serialized JSON as UTF-8 bytes, the form every configuration file is stored in.
QByteArray Text(const TJsonValue &json)
{
    return TJson::Serialize(json).toUtf8();
}

TJsonValue Headers()
{
    // Every section file carries its own "version" member beside the section object; "head" points
    // at the logo path that WriteDefaults writes.
    return {{"headers",
             {{"head", "#P/base/pic/ilogo.bmp#"}, {"tile", "#F8#    Спасибо за покупку!"}, {"printLogo", true}}},
            {"version", ConfigVersion}};
}

TJsonValue Net()
{
    TJsonValue ap = {{"ssid", "Romashka-WiFi"}, {"pasw", "romashka2025"}, {"ip", ""}, {"mask", ""}, {"gate", ""},
                     {"dns", ""}, {"dhcp", true}, {"priority", 1}};
    // One access point in "ap", which "cur" = 0 selects, plus fixed-address settings for the "eth"
    // and "rndis" interfaces.
    return {{"netcfg",
             {{"cur", 0},
              {"ap", TJsonValue::array({ap})},
              {"eth",
               {{"ip", "192.168.1.120"}, {"mask", "255.255.255.0"}, {"gate", "192.168.1.1"}, {"dns", "192.168.1.1"},
                {"dhcp", false}, {"mtu", 1500}}},
              {"rndis", {{"ip", "192.168.7.1"}, {"mask", "255.255.255.0"}, {"gate", ""}, {"dns", ""}, {"dhcp", false}}},
              {"hostname", "zorv740"}}},
            {"version", ConfigVersion}};
}

TJsonValue Ofd()
{
    return {{"ofd",
             {{"url_ofd", "ofd.zorv-test.ru"}, {"port_ofd", 7777}, {"timer_ofd", 12},
              {"url_oism", "oism.zorv-test.ru"}, {"port_oism", 21301}, {"timer_oism", 12},
              {"url_okp", "okp.zorv-test.ru"}, {"port_okp", 31101}, {"timer_okp", 12},
              {"retryCount", 3}}},
            {"version", ConfigVersion}};
}

TJsonValue Options()
{
    // 22 options as the program knows them, then two of newer firmware.
    const int values[] = {5, 5, 5, 0, 0, 1, 2, 1, 6, 2, 2, 200, 0, 1, 1, 0, 200, 0, 0, 0, 1, 2, 0, 15};
    // Written as a plain array in this order; "optCount" below must equal its length, 24.
    TJsonValue opt = TJsonValue::array();
    for (int value : values)
        opt.push_back(value);
    return {{"options", {{"opt", std::move(opt)}, {"optCount", 24}}}, {"version", ConfigVersion}};
}

TJsonValue Servers(const QString &password)
{
    // The password comes from the caller, so WriteDefaults stores the state's connection password,
    // and SetConnectionPassword stores the new one when no servers file can be read.
    return {{"servers",
             {{"tcp", {{"port", 49152}, {"use", true}}},
              {"websocket", {{"port", 49153}, {"use", false}}},
              {"http", {{"port", 80}, {"use", false}}},
              {"password", password.toStdString()},
              {"maxClients", 4}}},
            {"version", ConfigVersion}};
}

TJsonValue Users(const QList<TRegisterUser> &users)
{
    // "admin" always gets number 0 and the others 1, 2, … in list order, because num advances only
    // for non-admin users; the default admin and kassir become 0 and 1, and kassir's name ends in
    // 1.
    TJsonValue list = TJsonValue::array();
    int num = 1;
    for (const TRegisterUser &user : users) {
        const bool admin = user.Login == QLatin1String("admin");
        list.push_back({{"num", admin ? 0 : num++},
                        {"login", user.Login.toStdString()},
                        {"name", admin ? QStringLiteral("Администратор").toStdString()
                                       : QStringLiteral("Кассир %1").arg(num - 1).toStdString()},
                        {"pasw", user.Password.toStdString()},
                        {"role", admin ? "admin" : "cashier"}});
    }
    return {{"users", std::move(list)}, {"version", ConfigVersion}};
}

// A 64 x 16 monochrome picture: a frame with a bar, enough for a printer.
QByteArray Logo()
{
    // Builds a BMP file in memory: a 14-byte file header, a 40-byte info header and an 8-byte
    // two-colour palette, so pixels start at 62. At 1 bit per pixel a 64-pixel row is 8 bytes,
    // already a multiple of 4, so no row padding is needed, and the file is 62 + 8 × 16 = 190
    // bytes.
    constexpr int Width = 64;
    constexpr int Height = 16;
    constexpr int RowBytes = Width / 8;
    constexpr int PixelOffset = 14 + 40 + 8;
    QByteArray bmp(PixelOffset + RowBytes * Height, '\0');
    auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, bmp.data() + at); };
    auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, bmp.data() + at); };
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Header fields at their standard offsets: file size, pixel offset, info header size, width, a
    // positive height (rows stored bottom-up), one plane, 1 bit per pixel, image size and two
    // palette colours; other fields stay zero from the constructor.
    put32(2, quint32(bmp.size()));
    put32(10, PixelOffset);
    put32(14, 40);
    put32(18, Width);
    put32(22, Height);
    put16(26, 1);
    put16(28, 1);
    put32(34, quint32(RowBytes * Height));
    put32(46, 2);
    put32(54, 0x00000000); // palette: black
    put32(58, 0x00FFFFFF); // white
    for (int row = 0; row < Height; ++row)
        for (int byte = 0; byte < RowBytes; ++byte) {
            // Rows 0 and 15 are all black for the top and bottom edges; rows 6 to 9, bytes 2 to 5
            // (pixels 16 to 47) form the bar.
            const bool frame = row == 0 || row == Height - 1;
            const bool bar = row >= 6 && row <= 9 && byte >= 2 && byte <= 5;
            unsigned char bits = frame || bar ? 0x00 : 0xFF; // 0 = black
            // Clearing the top bit of the first byte and the low bit of the last blackens the
            // leftmost and rightmost pixel of every row, closing the frame's sides.
            if (byte == 0)
                bits &= 0x7F;
            if (byte == RowBytes - 1)
                bits &= 0xFE;
            bmp[PixelOffset + row * RowBytes + byte] = char(bits);
        }
    return bmp;
}

// Gives the parsed section file only when it exists, parses and is a JSON object; callers treat
// nullopt as no usable file and fall back to a default document.
std::optional<TJsonValue> ReadJson(const TRegisterState &state, int section)
{
    const QByteArray *data = state.Files.Read(ConfigFilePath(section));
    if (!data)
        return std::nullopt;
    std::optional<TJsonValue> json = TJson::Parse(*data);
    if (!json || !json->is_object())
        return std::nullopt;
    return json;
}

} // namespace

void TRegisterFiles::WriteDefaults(TRegisterState &state)
{
    // Each file is replaced whole; the servers, users and system files are derived from the state,
    // so its password, users, MAC and number must be set before this call.
    TRegisterFileSystem &files = state.Files;
    files.Write(ConfigFilePath(csHeaders), Text(Headers()));
    files.Write(ConfigFilePath(csNet), Text(Net()));
    files.Write(ConfigFilePath(csOFD), Text(Ofd()));
    files.Write(ConfigFilePath(csOptions), Text(Options()));
    files.Write(ConfigFilePath(csServers), Text(Servers(state.ConnectionPassword)));
    files.Write(ConfigFilePath(csUsers), Text(Users(state.Users)));
    files.Write(QStringLiteral("/base/pic/ilogo.bmp"), Logo());
    files.Write(SysCfgPath(), TSysCfgCheck::SysCfgText(state.Identity.Mac, state.Identity.KktNum));
}

void TRegisterFiles::ApplyConfiguration(TRegisterState &state)
{
    // Every section file that exists is parsed into one TConfigParams; a missing file leaves that
    // section's members at their starting values.
    TConfigParams params;
    for (int section : ConfigSections(csAll))
        if (const QByteArray *data = state.Files.Read(ConfigFilePath(section)))
            ParseConfigText(TJson::DecodeText(*data), params);
    QList<TRegisterUser> users;
    // Entries without a login are skipped; if none remain, the current users stay.
    for (const TConfigUserParams &user : params.Users)
        if (!user.Login.isEmpty())
            users.append({user.Login, user.Pasw});
    if (!users.isEmpty())
        state.Users = users;
    // The password is taken only when the servers file is a readable JSON object, so a missing or
    // broken file cannot replace it with the parameters' starting value.
    if (ReadJson(state, csServers))
        state.ConnectionPassword = params.Servers.ConnectionPassword;
    // Header, footer and the two options are copied even when their files are missing, and then
    // take the parameters' starting values.
    state.Config.Head = params.Headers.Head;
    state.Config.Tile = params.Headers.Tile;
    state.Config.PaperWidth = params.Options.PaperWidth;
    state.Config.CashMode = params.Options.CashMode;
}

void TRegisterFiles::SetUserPassword(TRegisterState &state, const QString &login, const QString &password)
{
    // Without a usable users file, starts from an empty users document; a "users" member that is
    // not an array becomes an empty one.
    TJsonValue json = ReadJson(state, csUsers).value_or(Users({}));
    TJsonValue &users = json["users"];
    if (!users.is_array())
        users = TJsonValue::array();
    // Only the first entry with this login changes; the whole document, with every other member,
    // is written back.
    for (TJsonValue &user : users)
        if (user.is_object() && TJson::ReadText(user, u"login") == login) {
            user["pasw"] = password.toStdString();
            state.Files.Write(ConfigFilePath(csUsers), Text(json));
            return;
        }
    // A new login is numbered with the count before it, so after the default admin (0) and kassir
    // (1) it gets 2; its name is the login and its role is cashier.
    users.push_back({{"num", int(users.size())},
                     {"login", login.toStdString()},
                     {"name", login.toStdString()},
                     {"pasw", password.toStdString()},
                     {"role", "cashier"}});
    state.Files.Write(ConfigFilePath(csUsers), Text(json));
}

void TRegisterFiles::SetConnectionPassword(TRegisterState &state, const QString &password)
{
    // Without a usable servers file, a fresh servers document that already holds the new password
    // is used; otherwise only "servers.password" changes.
    TJsonValue json = ReadJson(state, csServers).value_or(Servers(password));
    TJson::Set(json, u"servers.password", password.toStdString());
    state.Files.Write(ConfigFilePath(csServers), Text(json));
}

QString TRegisterFiles::SysCfgPath()
{
    return QStringLiteral("/base/sys/sys.cfg");
}

bool TRegisterFiles::ReadSysCfg(const QByteArray &text, QString &mac, QString &kktNum)
{
    // Fails on unparsable text, a non-object, an empty "mac" or "num", or an "md5" that differs
    // from the check value computed from them; the out parameters are written only on success.
    const std::optional<TJsonValue> json = TJson::Parse(text);
    if (!json || !json->is_object())
        return false;
    const QString fileMac = TJson::ReadText(*json, u"mac");
    const QString fileNum = TJson::ReadText(*json, u"num");
    if (fileMac.isEmpty() || fileNum.isEmpty()
        || TJson::ReadText(*json, u"md5") != TSysCfgCheck::CalcSysCfgMd5(fileMac, fileNum))
        return false;
    mac = fileMac;
    kktNum = fileNum;
    return true;
}
