/*
 * Turns command-line register selections into targets. Resolve gathers names from the --kkt values
 * and the list file, puts every list entry first when all is set, and resolves each name through
 * ResolveOne. ResolveOne tries a list number, then an address, then a list name, and ParseAddress
 * decides what counts as an address. Any failure empties the targets and leaves the reason in
 * FErrorText.
 */
#include "fleet/FleetTarget.h"

#include "common/WholeFile.h"
#include "settings/Settings.h"

#include <QHostAddress>

using namespace Qt::Literals::StringLiterals;

namespace {

// Far above a list of a hundred thousand registers.
constexpr qint64 MaxListFileSize = 16 * 1024 * 1024;

QString OrElse(const QString &given, const QString &fallback)
{
    return given.isEmpty() ? fallback : given;
}

} // namespace

bool TFleetSelection::ParseAddress(const QString &text, QString &host, int &port)
{
    QString hostPart = text;
    QString portPart;
    // Bracketed form: "[::1]:8080" gives host "::1" and port text "8080"; anything but a colon
    // after the bracket is refused.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return false;
        hostPart = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(u':'))
            return false;
        portPart = rest.mid(1);
    } else if (const qsizetype colon = text.lastIndexOf(u':'); colon >= 0 && text.count(u':') == 1) {
        hostPart = text.left(colon);
        portPart = text.mid(colon + 1);
    }
    const QHostAddress address(hostPart);
    // Requiring three dots refuses any IPv4 text written with fewer.
    const bool dottedIPv4 = address.protocol() == QHostAddress::IPv4Protocol && hostPart.count(u'.') == 3;
    const bool ipv6 = text.startsWith(u'[') && address.protocol() == QHostAddress::IPv6Protocol;
    if (!dottedIPv4 && !ipv6 && hostPart != u"localhost"_s)
        return false;
    port = TKktList::DefaultPort;
    if (!portPart.isEmpty() || text.endsWith(u':')) {
        bool valid = false;
        port = portPart.toInt(&valid);
        if (!valid || port < 1 || port > 65535)
            return false;
    }
    // host is written only on success; port may already hold the default when false is returned.
    host = hostPart;
    return true;
}

bool TFleetSelection::ResolveOne(const QList<TKktEntry> &list, const TKktEntry &defaults, const QString &text,
                                 const TFleetCredentials &credentials, TFleetTarget &target)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    // A plain number is always a list position counted from 1: "3" picks the third entry, while
    // "0" or a number past the end is an error.
    if (isNumber) {
        if (number < 1 || number > list.size()) {
            FErrorText = u"Нет ККТ с номером "_s + text + u" в списке (в списке "_s + QString::number(list.size())
                         + u")"_s;
            return false;
        }
        target = {.Number = number, .Entry = list.at(number - 1)};
        return true;
    }
    QString host;
    int port = 0;
    if (ParseAddress(text, host, port)) {
        // A register of the list at that address lends its credentials.
        TKktEntry entry = defaults;
        int listed = 0;
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).IP == host && list.at(i).Port == port) {
                entry = list.at(i);
                listed = i + 1;
                break;
            }
        // An address not in the list takes the settings' defaults but no name, and Number 0.
        if (listed == 0)
            entry.Name.clear();
        entry.IP = host;
        entry.Port = port;
        entry.Login = OrElse(credentials.Login, entry.Login);
        entry.Pass = OrElse(credentials.Pass, entry.Pass);
        entry.ConnPass = OrElse(credentials.ConnPass, entry.ConnPass);
        target = {.Number = listed, .Entry = entry};
        return true;
    }
    // Names match case-insensitively after the text is trimmed; the first matching entry wins.
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).Name.compare(text.trimmed(), Qt::CaseInsensitive) == 0) {
            target = {.Number = i + 1, .Entry = list.at(i)};
            return true;
        }
    FErrorText = u"Нет ККТ \""_s + text + u"\" в списке; укажите номер, имя из списка (zorv740-cli list) "_s
                 u"или адрес IP[:порт]"_s;
    return false;
}

bool TFleetSelection::Resolve(TSettings &settings, const QStringList &kkts, bool all, const QString &kktFile,
                              const TFleetCredentials &credentials, QList<TFleetTarget> &targets)
{
    targets.clear();
    const QList<TKktEntry> list = TKktList::ReadAll(settings);
    const TKktEntry defaults = TKktList::DefaultEntry(settings);
    QStringList names = kkts;
    if (!kktFile.isEmpty()) {
        QByteArray text;
        QString reason;
        if (TWholeFile::Read(kktFile, MaxListFileSize, text, reason) != TWholeFile::TStatus::Read) {
            FErrorText = u"Не удается прочитать файл "_s + kktFile + u": "_s + reason;
            return false;
        }
        // Lines are trimmed, so a carriage return from a file with Windows line ends is dropped
        // too.
        for (const QString &line : QString::fromUtf8(text).split(u'\n')) {
            const QString item = line.trimmed();
            if (!item.isEmpty() && !item.startsWith(u'#'))
                names.append(item);
        }
    }
    if (all)
        for (int i = 0; i < list.size(); ++i)
            targets.append({.Number = i + 1, .Entry = list.at(i)});
    // Names are not de-duplicated against each other or against the --all entries: a register
    // given twice is worked on twice.
    for (const QString &name : std::as_const(names)) {
        TFleetTarget target;
        if (!ResolveOne(list, defaults, name, credentials, target)) {
            targets.clear();
            return false;
        }
        targets.append(target);
    }
    if (targets.isEmpty()) {
        FErrorText = all ? u"Список ККТ пуст"_s : u"Не указана ККТ: --kkt, --all или --kkt-file"_s;
        return false;
    }
    return true;
}
