#pragma once

#include "config/ParamFields.h"

// "Сетевые интерфейсы": the active interface and the Ethernet and USB/RNDIS
// addresses (section 2); the access points are a table of their own.
namespace NetParams {

enum TInterface { niEthernet, niWiFi, niRndis };

extern const QString InterfaceField;

TParamFields Fields();
// Field names of the Ethernet (niEthernet) and USB/RNDIS (niRndis) panels.
QString DhcpField(TInterface panel);
QStringList AddressFields(TInterface panel);

// The address texts trimmed, as they are written.
TParamValues TrimAddresses(TParamValues values);
// The active interface cannot work as entered: missing static addresses, no
// access point, a USB gateway equal to the USB address. Only the active
// interface is checked.
std::optional<TParamIssue> WriteRefusal(const TParamValues &values, qsizetype accessPoints);
QString ConfirmText();

// What "Добавить" proposes: a DHCP entry with static addresses ready.
TConfigAPParams NewAccessPoint();
// The dialog's check, on the untrimmed texts; the fields are the dialog's
// (SsidEdit, PassEdit, IpEdit, MaskEdit, GateEdit, DnsEdit).
std::optional<TParamIssue> AccessPointRefusal(const TConfigAPParams &ap);
// Surrounding spaces removed from every text.
TConfigAPParams Trimmed(TConfigAPParams ap);
// What the grid shows of a row: the password hidden, the static addresses
// empty under DHCP. Columns: SSID, password, DHCP (shown as a check mark,
// no text), IP, mask, gateway, DNS.
QStringList AccessPointCells(const TConfigAPParams &ap, const QString &hiddenPassword);

} // namespace NetParams
