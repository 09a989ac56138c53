#include "fleet/FleetHistoryLocation.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// libpq waits for an unreachable server without end otherwise.
constexpr int DefaultConnectTimeout = 10;
// connect_timeout from the query must lie in 1..3600 seconds.
constexpr int MaxConnectTimeout = 3600;

// sslmode is taken only when it equals one of these words exactly.
const QStringList SslModes = {u"disable"_s, u"allow"_s, u"prefer"_s, u"require"_s, u"verify-ca"_s, u"verify-full"_s};

// Percent escapes are undone before checking, e.g. "%2Fvar%2Frun" becomes "/var/run", which
// PlainValue then accepts.
QString Decoded(const QString &part)
{
    return QUrl::fromPercentEncoding(part.toUtf8());
}

QString PasswordRefusal()
{
    return u"Пароль в адресе базы истории не принимается: укажите его в файле ~/.pgpass "
           u"или в переменной окружения PGPASSWORD."_s;
}

// Names the value only by its key: a refused value may be a smuggled secret.
QString ValueRefusal(const QString &key)
{
    return u"Неверное значение %1 в адресе базы истории"_s.arg(key);
}

// Names and socket folders never hold what libpq would read as the end of
// a value or the start of another keyword.
bool PlainValue(const QString &value)
{
    // Letters, digits and _ . - / : @ + only; the * lets an empty value pass, so an empty user or
    // database stays empty.
    static const QRegularExpression allowed(uR"(^[\p{L}\p{N}_.\-/:@+]*$)"_s);
    return allowed.match(value).hasMatch();
}

bool ParseNumber(const QString &key, const QString &text, int low, int high, int &number, QString &errorText)
{
    bool ok = false;
    // The round trip through QString::number refuses forms like "+5" or "05", which toInt would
    // accept as 5.
    number = text.toInt(&ok);
    if (ok && number >= low && number <= high && text == QString::number(number))
        return true;
    errorText = ValueRefusal(key);
    return false;
}

bool SetPlain(const QString &key, const QString &value, QString &field, QString &errorText)
{
    if (!PlainValue(value)) {
        errorText = ValueRefusal(key);
        return false;
    }
    field = value;
    return true;
}

// The "?key=value&..." tail: only the keys documented for the history.
bool ParseQuery(const QString &query, TFleetHistoryLocation &parsed, int &timeout, QString &errorText)
{
    // Empty pieces such as those from "a=1&&b=2" are skipped.
    for (const QString &pair : query.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        // Without '=', equals is -1 and left(-1) gives the whole pair, so "host" alone sets an
        // empty host.
        const QString key = Decoded(pair.left(equals));
        const QString value = equals < 0 ? QString() : Decoded(pair.mid(equals + 1));
        bool valid = true;
        // A password key is refused even with an empty value.
        if (key == u"password"_s) {
            errorText = PasswordRefusal();
            return false;
        } else if (key == u"host"_s) {
            // Query values are applied after the URI's own parts, so a later host, port, user or
            // dbname replaces the earlier one.
            valid = SetPlain(key, value, parsed.Host, errorText);
        } else if (key == u"port"_s) {
            valid = ParseNumber(key, value, 1, 65535, parsed.Port, errorText);
        } else if (key == u"user"_s) {
            valid = SetPlain(key, value, parsed.User, errorText);
        } else if (key == u"dbname"_s) {
            valid = SetPlain(key, value, parsed.Database, errorText);
        } else if (key == u"connect_timeout"_s) {
            // The timeout goes into a local of ParsePostgres, not the struct; it becomes part of
            // Options only after the query is read.
            valid = ParseNumber(key, value, 1, MaxConnectTimeout, timeout, errorText);
        } else if (key == u"sslmode"_s) {
            valid = SslModes.contains(value);
            // Each sslmode is appended with a leading ';', since connect_timeout is put in front
            // afterwards.
            if (valid)
                parsed.Options += u";sslmode="_s + value;
            else
                errorText = ValueRefusal(key);
        } else {
            errorText = u"Неизвестный параметр адреса базы истории; допустимы host, port, user, dbname, "
                        u"sslmode, connect_timeout"_s;
            return false;
        }
        if (!valid)
            return false;
    }
    return true;
}

// Capture 1 is the user, 2 the ":password" with its colon, 3 the host or a bracketed IPv6 address,
// 4 the port, 5 the database and 6 the query.
bool ParsePostgres(const QString &location, TFleetHistoryLocation &parsed, QString &errorText)
{
    // scheme :// [user [:password] @] [host | [ipv6]] [:port] [/dbname] [?query]
    static const QRegularExpression uri(
        uR"(^postgres(?:ql)?://(?:([^@/?:]*)(:[^@/?]*)?@)?(\[[^\]/?]*\]|[^/?:]*)(?::([^/?]*))?(?:/([^?]*))?(?:\?(.*))?$)"_s);
    const QRegularExpressionMatch match = uri.match(location);
    if (!match.hasMatch()) {
        errorText = u"Не удается разобрать адрес базы истории"_s;
        return false;
    }
    // The capture includes the colon, so "user:@host" with an empty password is refused as well.
    if (match.capturedLength(2) > 0) {
        errorText = PasswordRefusal();
        return false;
    }
    parsed.Driver = u"QPSQL"_s;
    // The host is decoded before its brackets are removed, e.g. "[::1]" becomes "::1", which
    // PlainValue allows.
    QString host = Decoded(match.captured(3));
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // The value is 10 unless the query gives connect_timeout.
    int timeout = DefaultConnectTimeout;
    // The port is checked only when present and is not percent-decoded; without it, Port stays -1.
    if (!SetPlain(u"user"_s, Decoded(match.captured(1)), parsed.User, errorText)
        || !SetPlain(u"host"_s, host, parsed.Host, errorText)
        || (match.capturedLength(4) > 0
            && !ParseNumber(u"port"_s, match.captured(4), 1, 65535, parsed.Port, errorText))
        || !SetPlain(u"dbname"_s, Decoded(match.captured(5)), parsed.Database, errorText)
        || !ParseQuery(match.captured(6), parsed, timeout, errorText))
        return false;
    // e.g. "?sslmode=require" with no timeout gives "connect_timeout=10;sslmode=require".
    parsed.Options = u"connect_timeout="_s + QString::number(timeout) + parsed.Options;
    return true;
}

} // namespace

bool TFleetHistoryLocation::Parse(const QString &location, TFleetHistoryLocation &parsed, QString &errorText)
{
    // The struct is reset first, so no value from an earlier parse survives; on failure it may
    // hold the parts read before the refusal.
    parsed = TFleetHistoryLocation();
    const QString trimmed = location.trimmed();
    if (trimmed.startsWith(u"postgres://"_s) || trimmed.startsWith(u"postgresql://"_s))
        return ParsePostgres(trimmed, parsed, errorText);
    // "sqlite:" is seven characters; "sqlite:" alone leaves an empty path and is refused.
    const QString path = trimmed.startsWith(u"sqlite:"_s) ? trimmed.mid(7) : trimmed;
    if (path.isEmpty()) {
        errorText = u"Не указан файл базы истории"_s;
        return false;
    }
    parsed.Driver = u"QSQLITE"_s;
    parsed.FilePath = path;
    return true;
}

QString TFleetHistoryLocation::Shown() const
{
    if (!IsPostgres())
        return FilePath;
    return u"postgresql://"_s + (User.isEmpty() ? QString() : User + u'@') + Host;
}
