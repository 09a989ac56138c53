/*
 * Maps the protocols page to the Servers member of a record: for TCP, WebSocket and HTTP a port
 * and an enabled flag, plus the connection password. Field names look like ParamTcpPortSpin and
 * ParamHttpEnabledCB.
 */
#include "config/ProtParams.h"

using namespace Qt::Literals::StringLiterals;

namespace ProtParams {

const QString ConnPassField = u"ParamConnPassEdit"_s;

namespace {

constexpr int MaxPort = 65535;

struct TProtocol
{
    QString Prefix; // of the field names
    QString Title;
    int TConfigServersParams::*Port;
    bool TConfigServersParams::*Enabled;
    int DefaultPort;
};

const QList<TProtocol> &Protocols()
{
    using S = TConfigServersParams;
    // Each row gives the default port used by Defaults; the row order is the order of the fields
    // and of the checks.
    static const QList<TProtocol> protocols = {
        {u"Tcp"_s, u"TCP"_s, &S::TcpPort, &S::TcpEnabled, 49152},
        {u"WebSocket"_s, u"WebSocket"_s, &S::WebsocketPort, &S::WebsocketEnabled, 49153},
        {u"Http"_s, u"HTTP"_s, &S::HttpPort, &S::HttpEnabled, 8082},
    };
    return protocols;
}

QString PortField(const TProtocol &protocol)
{
    return u"Param"_s + protocol.Prefix + u"PortSpin"_s;
}

QString EnabledField(const TProtocol &protocol)
{
    return u"Param"_s + protocol.Prefix + u"EnabledCB"_s;
}

} // namespace

TParamFields Fields()
{
    TParamFields fields;
    for (const TProtocol &protocol : Protocols()) {
        fields.append(NumberField(PortField(protocol), &TConfigParams::Servers, protocol.Port, 0, MaxPort, false));
        fields.append(FlagField(EnabledField(protocol), &TConfigParams::Servers, protocol.Enabled));
    }
    fields.append(TextField(ConnPassField, &TConfigParams::Servers, &TConfigServersParams::ConnectionPassword));
    return fields;
}

TParamValues Defaults(const QString &connectionPassword)
{
    TParamValues values;
    for (const TProtocol &protocol : Protocols()) {
        values.insert(PortField(protocol), protocol.DefaultPort);
        // Every protocol starts enabled on its default port, and the password default is whatever
        // the caller passes.
        values.insert(EnabledField(protocol), true);
    }
    values.insert(ConnPassField, connectionPassword);
    return values;
}

std::optional<TParamIssue> WriteRefusal(const TParamValues &values)
{
    // Port 0 is refused only for an enabled protocol, the first such in TCP, WebSocket, HTTP
    // order; a disabled protocol may keep 0.
    for (const TProtocol &protocol : Protocols())
        if (values.value(EnabledField(protocol)).toBool() && values.value(PortField(protocol)).toInt() == 0)
            return TParamIssue{u"Не указан порт для протокола \""_s + protocol.Title + u"\""_s, PortField(protocol)};
    // The password is checked after the ports and as typed, so spaces alone pass.
    if (values.value(ConnPassField).toString().isEmpty())
        return TParamIssue{u"Не указан пароль на связь"_s, ConnPassField};
    return std::nullopt;
}

QString ConfirmText()
{
    return u"Записать в ККТ параметры протоколов ?"_s;
}

} // namespace ProtParams
