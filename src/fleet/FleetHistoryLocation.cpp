#include "fleet/FleetHistoryLocation.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// libpq waits for an unreachable server without end otherwise.
const QString DefaultConnectTimeout = u"connect_timeout=10"_s;

QString Decoded(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString PasswordRefusal()
{
    return u"Пароль в адресе базы истории не принимается: укажите его в файле ~/.pgpass "
           u"или в переменной окружения PGPASSWORD."_s;
}

bool ParsePort(const QString &text, int &port, QString &errorText)
{
    bool ok = false;
    port = text.toInt(&ok);
    if (ok && port > 0 && port < 65536)
        return true;
    errorText = u"Неверный порт в адресе базы истории: %1"_s.arg(text);
    return false;
}

// The "?key=value&..." tail: host, port, user and dbname fill the fields,
// anything else goes to libpq as it is.
bool ParseQuery(const QString &query, TFleetHistoryLocation &parsed, QString &errorText)
{
    QStringList options;
    bool hasTimeout = false;
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        const QString key = Decoded(pair.left(equals)).trimmed();
        const QString value = equals < 0 ? QString() : Decoded(pair.mid(equals + 1));
        if (key == u"password"_s) {
            errorText = PasswordRefusal();
            return false;
        }
        if (key == u"host"_s)
            parsed.Host = value;
        else if (key == u"port"_s) {
            if (!ParsePort(value, parsed.Port, errorText))
                return false;
        } else if (key == u"user"_s)
            parsed.User = value;
        else if (key == u"dbname"_s)
            parsed.Database = value;
        else {
            hasTimeout = hasTimeout || key == u"connect_timeout"_s;
            options.append(key + u'=' + value);
        }
    }
    if (!hasTimeout)
        options.append(DefaultConnectTimeout);
    parsed.Options = options.join(u';');
    return true;
}

bool ParsePostgres(const QString &location, TFleetHistoryLocation &parsed, QString &errorText)
{
    // scheme :// [user [:password] @] [host | [ipv6]] [:port] [/dbname] [?query]
    static const QRegularExpression uri(
        uR"(^postgres(?:ql)?://(?:([^@/?:]*)(:[^@/?]*)?@)?(\[[^\]/?]*\]|[^/?:]*)(?::([^/?]*))?(?:/([^?]*))?(?:\?(.*))?$)"_s);
    const QRegularExpressionMatch match = uri.match(location);
    if (!match.hasMatch()) {
        errorText = u"Не удается разобрать адрес базы истории: %1"_s.arg(location);
        return false;
    }
    if (match.capturedLength(2) > 0) {
        errorText = PasswordRefusal();
        return false;
    }
    parsed.Driver = u"QPSQL"_s;
    parsed.User = Decoded(match.captured(1));
    QString host = Decoded(match.captured(3));
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    parsed.Host = host;
    if (match.capturedLength(4) > 0 && !ParsePort(match.captured(4), parsed.Port, errorText))
        return false;
    parsed.Database = Decoded(match.captured(5));
    return ParseQuery(match.captured(6), parsed, errorText);
}

} // namespace

bool TFleetHistoryLocation::Parse(const QString &location, TFleetHistoryLocation &parsed, QString &errorText)
{
    parsed = TFleetHistoryLocation();
    const QString trimmed = location.trimmed();
    if (trimmed.startsWith(u"postgres://"_s) || trimmed.startsWith(u"postgresql://"_s))
        return ParsePostgres(trimmed, parsed, errorText);
    const QString path = trimmed.startsWith(u"sqlite:"_s) ? trimmed.mid(7) : trimmed;
    if (path.isEmpty()) {
        errorText = u"Не указан файл базы истории"_s;
        return false;
    }
    parsed.Driver = u"QSQLITE"_s;
    parsed.FilePath = path;
    return true;
}
