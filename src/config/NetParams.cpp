/*
 * Maps the network page to the Net member of a record: an interface list plus, for the Ethernet
 * and RNDIS panels, a DHCP flag and four address texts. Field names are built as panel prefix plus
 * suffix. TPanel and TAddress hold member pointers, so one table of addresses serves both panels.
 * WriteRefusal checks only the active interface, and the access-point helpers serve a separate
 * table whose rows are TConfigAPParams.
 */
#include "config/NetParams.h"

using namespace Qt::Literals::StringLiterals;

namespace NetParams {

const QString InterfaceField = u"ParamNetActiveInterfaceCombo"_s;

namespace {

struct TPanel
{
    QString Prefix; // of the field names
    QString Title;  // in the texts
    TConfigEthernetParams TConfigNetOptions::*Params;
};

const TPanel &Panel(TInterface panel)
{
    static const TPanel ethernet{u"ParamNetEthernet"_s, u"Ethernet"_s, &TConfigNetOptions::Ethernet};
    static const TPanel rndis{u"ParamNetRndis"_s, u"RNDIS"_s, &TConfigNetOptions::Rndis};
    // Any value but niRndis, niWiFi included, gives the Ethernet panel.
    return panel == niRndis ? rndis : ethernet;
}

struct TAddress
{
    QString Suffix;
    QString Missing; // "Не указан IP" ...
    QString TConfigEthernetParams::*Member;
};

const QList<TAddress> &Addresses()
{
    using E = TConfigEthernetParams;
    // This order is the field order on each panel and the order in which WriteRefusal reports
    // gaps: IP, mask, gateway, DNS.
    static const QList<TAddress> addresses = {
        {u"IPEdit"_s, u"Не указан IP"_s, &E::IP},
        {u"MaskEdit"_s, u"Не указана маска"_s, &E::Mask},
        {u"GateEdit"_s, u"Не указан шлюз"_s, &E::Gate},
        {u"DNSEdit"_s, u"Не указан DNS"_s, &E::DNS},
    };
    return addresses;
}

TParamFieldSpec AddressField(TInterface panel, const TAddress &address)
{
    const auto params = Panel(panel).Params;
    const auto member = address.Member;
    // The lambdas reach r.Net.*params first, then that panel's address member. For example,
    // Ethernet with MaskEdit is named ParamNetEthernetMaskEdit.
    return {.Name = Panel(panel).Prefix + address.Suffix,
            .Kind = pkText,
            .Read = [params, member](const TConfigParams &r) { return QVariant(r.Net.*params.*member); },
            .Write = [params, member](TConfigParams &r, const QVariant &v) { r.Net.*params.*member = v.toString(); }};
}

TParamFieldSpec DhcpSpec(TInterface panel)
{
    const auto params = Panel(panel).Params;
    return {.Name = DhcpField(panel),
            .Kind = pkFlag,
            .Read = [params](const TConfigParams &r) { return QVariant((r.Net.*params).DHCP); },
            .Write = [params](TConfigParams &r, const QVariant &v) { (r.Net.*params).DHCP = v.toBool(); }};
}

} // namespace

QString DhcpField(TInterface panel)
{
    return Panel(panel).Prefix + u"DhcpEnabledCB"_s;
}

QStringList AddressFields(TInterface panel)
{
    QStringList names;
    for (const TAddress &address : Addresses())
        names.append(Panel(panel).Prefix + address.Suffix);
    return names;
}

TParamFields Fields()
{
    // Offset 0, so the item index equals the TInterface value: Ethernet 0, WiFi 1, USB/RNDIS 2.
    TParamFields fields{ListField(InterfaceField, &TConfigParams::Net, &TConfigNetOptions::CurrentInterface,
                                  {u"Ethernet"_s, u"WiFi"_s, u"USB/RNDIS"_s})};
    for (TInterface panel : {niEthernet, niRndis}) {
        fields.append(DhcpSpec(panel));
        for (const TAddress &address : Addresses())
            fields.append(AddressField(panel, address));
    }
    return fields;
}

TParamValues TrimAddresses(TParamValues values)
{
    // Both panels are trimmed whatever interface is active, and a name missing from values is
    // inserted as an empty text.
    for (TInterface panel : {niEthernet, niRndis})
        for (const QString &name : AddressFields(panel))
            values[name] = values.value(name).toString().trimmed();
    return values;
}

std::optional<TParamIssue> WriteRefusal(const TParamValues &values, qsizetype accessPoints)
{
    // A missing field reads as -1 and is refused like no selection.
    const int active = values.value(InterfaceField, -1).toInt();
    if (active < niEthernet || active > niRndis)
        return TParamIssue{u"Не указан активный интерфейс"_s, InterfaceField};
    if (active == niWiFi) {
        if (accessPoints == 0)
            return TParamIssue{u"Должна быть указана хотя бы одна точка доступа"_s, QString()};
        return std::nullopt;
    }
    const TInterface panel = TInterface(active);
    const QString prefix = Panel(panel).Prefix;
    // Static addresses are required only with DHCP off, and the first missing one wins. For
    // example, Ethernet without DHCP and an empty mask gives "Не указана маска для Ethernet" with
    // focus on ParamNetEthernetMaskEdit.
    if (!values.value(DhcpField(panel)).toBool())
        for (const TAddress &address : Addresses()) {
            const QString name = prefix + address.Suffix;
            if (values.value(name).toString().isEmpty())
                return TParamIssue{address.Missing + u" для "_s + Panel(panel).Title, name};
        }
    // For RNDIS the gateway and IP texts are compared whether DHCP is on or off.
    if (panel == niRndis && values.value(prefix + u"GateEdit"_s).toString() == values.value(prefix + u"IPEdit"_s).toString())
        return TParamIssue{u"IP-адрес шлюза и IP-адрес ККТ в параметрах USB/RNDIS не должны быть одинаковыми"_s,
                           prefix + u"GateEdit"_s};
    return std::nullopt;
}

QString ConfirmText()
{
    return u"Записать в ККТ параметры сетевых интерфейсов?"_s;
}

TConfigAPParams NewAccessPoint()
{
    // One address text fills three of the entry's address members.
    const QString address = u"192.168.0.1"_s;
    return {QString(), QString(), address, u"255.255.255.0"_s, address, address, true};
}

std::optional<TParamIssue> AccessPointRefusal(const TConfigAPParams &ap)
{
    // SSID and password are always required. The static addresses are required only when DHCP is
    // off, in IP, mask, gateway, DNS order.
    if (ap.SS_ID.isEmpty())
        return TParamIssue{u"Не указана SSID"_s, u"SsidEdit"_s};
    if (ap.Pasw.isEmpty())
        return TParamIssue{u"Не указан пароль"_s, u"PassEdit"_s};
    if (ap.DHCP)
        return std::nullopt;
    if (ap.IP.isEmpty())
        return TParamIssue{u"Не указан IP адрес"_s, u"IpEdit"_s};
    if (ap.Mask.isEmpty())
        return TParamIssue{u"Не указана маска подсети"_s, u"MaskEdit"_s};
    if (ap.Gate.isEmpty())
        return TParamIssue{u"Не указан шлюз"_s, u"GateEdit"_s};
    if (ap.DNS.isEmpty())
        return TParamIssue{u"Не указан DNS"_s, u"DnsEdit"_s};
    return std::nullopt;
}

TConfigAPParams Trimmed(TConfigAPParams ap)
{
    // The pointers reach into the copy taken by value, so the caller's entry is untouched.
    for (QString *text : {&ap.SS_ID, &ap.Pasw, &ap.IP, &ap.Mask, &ap.Gate, &ap.DNS})
        *text = text->trimmed();
    return ap;
}

QStringList AccessPointCells(const TConfigAPParams &ap, const QString &hiddenPassword)
{
    const auto address = [&ap](const QString &text) { return ap.DHCP ? QString() : text; };
    // Seven cells; the third is always empty text. A set password shows as the given mask, not at
    // its own length.
    return {ap.SS_ID,        ap.Pasw.isEmpty() ? QString() : hiddenPassword, QString(), address(ap.IP),
            address(ap.Mask), address(ap.Gate), address(ap.DNS)};
}

} // namespace NetParams
