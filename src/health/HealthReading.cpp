#include "health/HealthReading.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The register's usual wait for a server when its configuration names none.
constexpr int DefaultServerWaitSecs = 12;
constexpr int MillisecondsPerSecond = 1000;

// Adds to Missing the members the last answer lacks or gives as null (a
// record reads null as its default, which must not pass for a value); all of
// them when the command failed or its answer cannot be read back.
void NoteMissing(const TQZFRZorv740Protocol &client, bool done, const QStringList &members, QSet<QString> &missing)
{
    const std::optional<TJsonValue> answer = done ? TJson::Parse(client.ReadRawData()) : std::nullopt;
    for (const QString &member : members) {
        const TJsonValue *value = answer ? TJson::Find(*answer, member) : nullptr;
        if (!value || value->is_null())
            missing.insert(member);
    }
}

void CheckLink(TQZFRZorv740Protocol &client, const QString &url, int port, int waitSecs, THealthLink &link)
{
    link.Url = url.trimmed();
    link.Port = port;
    if (link.Url.isEmpty() || port <= 0)
        return;
    // The answer comes only after the register's own attempt.
    client.SetReadTimeoutConstant((waitSecs > 0 ? waitSecs : DefaultServerWaitSecs) * MillisecondsPerSecond);
    link.Checked = true;
    link.Reached = client.CheckConnectURL(link.Url, port, TSessionEnd::Keep);
    if (!link.Reached) {
        link.ErrorCode = client.ErrorCode();
        link.ErrorMessage = client.ErrorMessage();
    }
}

} // namespace

const QStringList &HealthStatusMembers()
{
    static const QStringList members = {
        u"paperPresence"_s,
        u"lidIsClosed"_s,
        u"shiftInfo.isOpen"_s,
        u"shiftInfo.is24Expired"_s,
        u"shiftInfo.lastOpen"_s,
        u"checkInfo.status"_s,
        u"fnInfo.status"_s,
        u"fnInfo.expiryDate"_s,
        u"fnInfo.flags"_s,
        u"fnInfo.unsignedDocs.qty"_s,
        u"fnInfo.unsignedDocs.firstDateTime"_s,
        u"fnInfo.unsignedNotifications.qty"_s,
        u"fnInfo.unsignedNotifications.firstDateTime"_s,
        u"fnInfo.registration\u0421ount"_s,
    };
    return members;
}

const QStringList &HealthCommonMembers()
{
    static const QStringList members = {u"programVer"_s, u"programDate"_s, u"ffdTotalVer"_s};
    return members;
}

bool ReadHealth(TQZFRZorv740Protocol &client, const std::function<QDateTime()> &clock, THealthReading &reading)
{
    reading = THealthReading{};
    if (!client.GetStatusInfo(TSessionEnd::Keep))
        return false;
    reading.Status = client.StatusInfo();
    NoteMissing(client, true, HealthStatusMembers(), reading.Missing);

    const bool common = client.GetCommonInfo(TSessionEnd::Keep);
    if (common)
        reading.Common = client.CommonInfo();
    NoteMissing(client, common, HealthCommonMembers(), reading.Missing);

    TDateTime kktClock;
    const bool clockRead = client.GetDateTime(kktClock, TSessionEnd::Keep);
    reading.ComputerClock = clock();
    if (clockRead && !kktClock.IsZero())
        reading.KktClock = kktClock;

    TConfigParams config;
    reading.ServersRead = client.ReadConfig(csOFD, config);
    if (reading.ServersRead) {
        const TConfigOFDParams &servers = config.OFD;
        CheckLink(client, servers.OfdUrl, servers.OfdPort, servers.OfdWaitTimeout, reading.Ofd);
        CheckLink(client, servers.OismUrl, servers.OismPort, servers.OismWaitTimeout, reading.Oism);
    }
    return true;
}
