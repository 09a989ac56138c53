#pragma once

#include <QList>
#include <QString>

// The register's configuration: six sections, each kept in one JSON file
// under "/base/cfg/". The member defaults are the reset values.

// Section numbers of ReadConfig/WriteConfig; csAll is every section in order.
enum TConfigSection { csAll, csHeaders, csNet, csOFD, csOptions, csServers, csUsers };

struct TConfigHeaders
{
    QString Head;
    QString Tile;

    bool operator==(const TConfigHeaders &) const = default;
};

// One Wi-Fi access point.
struct TConfigAPParams
{
    QString SS_ID;
    QString Pasw;
    QString IP;
    QString Mask;
    QString Gate;
    QString DNS;
    bool DHCP = false;

    bool operator==(const TConfigAPParams &) const = default;
};

struct TConfigEthernetParams
{
    QString IP;
    QString Mask;
    QString Gate;
    QString DNS;
    bool DHCP = false;

    bool operator==(const TConfigEthernetParams &) const = default;
};

// The USB network interface has the shape of the Ethernet one.
using TConfigRndisParams = TConfigEthernetParams;

struct TConfigNetOptions
{
    int CurrentInterface = 0;
    QList<TConfigAPParams> APs;
    TConfigEthernetParams Ethernet;
    TConfigRndisParams Rndis;

    bool operator==(const TConfigNetOptions &) const = default;
};

// Servers of the fiscal data operator, the marking system and the key
// update service.
struct TConfigOFDParams
{
    QString OfdUrl;
    int OfdPort = 0;
    int OfdWaitTimeout = 0;
    QString OismUrl;
    int OismPort = 0;
    int OismWaitTimeout = 0;
    QString OkpUrl;
    int OkpPort = 0;
    int OkpWaitTimeout = 0;

    bool operator==(const TConfigOFDParams &) const = default;
};

// The 22 elements of the array "options.opt", in its order.
struct TConfigOptions
{
    int PrintBrightness = 0;
    int SysFontNum = 0;
    int QRCodeSize = 0;
    int Reserved = 0;
    int PaperWidth = 0;
    int PaperCutMode = 0;
    int ExtFontNum = 0;
    int PrintCheckMode = 0;
    int ItogFontNum = 0;
    int ItogXScale = 0;
    int ItogYScale = 0;
    int MoneyBoxPulseDuration = 0;
    int MoneyBoxPauseDuration = 0;
    int MoneyBoxRepeatCount = 0;
    int MoneyBoxOpeningControl = 0;
    int CashMode = 0;
    int StepCountBeforeCut = 0;
    int FNBaudRate = 0;
    int StepCutter = 0;
    int DelayFNCMD = 0;
    int WifiReboot = 0;
    int TimeZone = 0;

    bool operator==(const TConfigOptions &) const = default;
};

// The network protocols the register serves.
struct TConfigServersParams
{
    int TcpPort = 0;
    bool TcpEnabled = false;
    int WebsocketPort = 0;
    bool WebsocketEnabled = false;
    int HttpPort = 0;
    bool HttpEnabled = false;
    QString ConnectionPassword;

    bool operator==(const TConfigServersParams &) const = default;
};

struct TConfigUserParams
{
    int Num = 0;
    QString Login;
    QString Name;
    QString Pasw;

    bool operator==(const TConfigUserParams &) const = default;
};

struct TConfigParams
{
    TConfigHeaders Headers;
    TConfigNetOptions Net;
    TConfigOFDParams OFD;
    TConfigOptions Options;
    TConfigServersParams Servers;
    QList<TConfigUserParams> Users;

    bool operator==(const TConfigParams &) const = default;
};

inline void ClearConfigParams(TConfigParams &params)
{
    params = TConfigParams();
}
