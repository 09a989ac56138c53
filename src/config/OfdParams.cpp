/*
 * Maps the servers page to the OFD member of a record: for each of three servers a URL, a port and
 * a timeout, named Param + prefix + UrlEdit, PortSpin or TimeoutSpin (e.g. ParamOismPortSpin). The
 * TServerNames table supplies each server's prefix, title and member pointers. Every function
 * loops over Servers in the same order.
 */
#include "config/OfdParams.h"

using namespace Qt::Literals::StringLiterals;

namespace OfdParams {

namespace {

constexpr int DefaultTimeout = 12;
constexpr int MaxPort = 65535;

struct TServerNames
{
    QString Prefix; // of the field names
    QString Title;  // in the texts
    QString TConfigOFDParams::*Url;
    int TConfigOFDParams::*Port;
    int TConfigOFDParams::*Timeout;
};

const TServerNames &Names(TServer server)
{
    // Indexed by the TServer value, so the rows must stay in enum order: ОФД, ОИСМ, ОКП.
    static const TServerNames names[] = {
        {u"Ofd"_s, u"ОФД"_s, &TConfigOFDParams::OfdUrl, &TConfigOFDParams::OfdPort, &TConfigOFDParams::OfdWaitTimeout},
        {u"Oism"_s, u"ОИСМ"_s, &TConfigOFDParams::OismUrl, &TConfigOFDParams::OismPort,
         &TConfigOFDParams::OismWaitTimeout},
        {u"Okp"_s, u"ОКП"_s, &TConfigOFDParams::OkpUrl, &TConfigOFDParams::OkpPort, &TConfigOFDParams::OkpWaitTimeout},
    };
    return names[server];
}

} // namespace

QString UrlField(TServer server)
{
    return u"Param"_s + Names(server).Prefix + u"UrlEdit"_s;
}

QString PortField(TServer server)
{
    return u"Param"_s + Names(server).Prefix + u"PortSpin"_s;
}

QString TimeoutField(TServer server)
{
    return u"Param"_s + Names(server).Prefix + u"TimeoutSpin"_s;
}

TParamFields Fields()
{
    TParamFields fields;
    for (TServer server : Servers) {
        const TServerNames &names = Names(server);
        fields.append(TextField(UrlField(server), &TConfigParams::OFD, names.Url));
        fields.append(NumberField(PortField(server), &TConfigParams::OFD, names.Port, 0, MaxPort, false));
        // Timeouts share the port range 0..65535, and neither field has step buttons.
        fields.append(NumberField(TimeoutField(server), &TConfigParams::OFD, names.Timeout, 0, MaxPort, false));
    }
    return fields;
}

TParamValues Defaults()
{
    TParamValues values;
    for (TServer server : Servers) {
        values.insert(UrlField(server), QString());
        values.insert(PortField(server), 0);
        // Ports start at 0, which WriteWarning and CheckConnectRefusal treat as not set.
        values.insert(TimeoutField(server), DefaultTimeout);
    }
    return values;
}

TParamValues TrimUrls(TParamValues values)
{
    for (TServer server : Servers)
        values[UrlField(server)] = values.value(UrlField(server)).toString().trimmed();
    return values;
}

std::optional<TParamIssue> WriteWarning(const TParamValues &values)
{
    const QString ending = u"\r\n\r\nВсе равно записать?"_s;
    // Three passes rather than one: every URL is checked before any port, so an empty ОКП URL is
    // reported ahead of an ОФД port of 0.
    for (TServer server : Servers)
        if (values.value(UrlField(server)).toString().isEmpty())
            return TParamIssue{u"Не указан URL сервера "_s + Names(server).Title + ending, UrlField(server)};
    for (TServer server : Servers)
        if (values.value(PortField(server)).toInt() == 0)
            return TParamIssue{u"Не указан порт сервера "_s + Names(server).Title + ending, PortField(server)};
    // A timeout of 0 only warns; the default of 12 never trips it.
    for (TServer server : Servers)
        if (values.value(TimeoutField(server)).toInt() == 0)
            return TParamIssue{u"Не указан таймаут сервера "_s + Names(server).Title + ending, TimeoutField(server)};
    return std::nullopt;
}

QString ConfirmText(const std::optional<TParamIssue> &warning)
{
    return warning ? warning->Text : u"Записать в ККТ параметры серверов ?"_s;
}

std::optional<TParamIssue> CheckConnectRefusal(const TParamValues &values, TServer server)
{
    // Unlike WriteWarning, this checks a single server, ignores the timeout, and its text asks no
    // question.
    if (values.value(UrlField(server)).toString().isEmpty())
        return TParamIssue{u"Не указан URL "_s + Names(server).Title, UrlField(server)};
    if (values.value(PortField(server)).toInt() == 0)
        return TParamIssue{u"Не указан порт "_s + Names(server).Title, PortField(server)};
    return std::nullopt;
}

} // namespace OfdParams
