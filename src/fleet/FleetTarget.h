#pragma once

#include "common/ByName.h"
#include "settings/KktList.h"

#include <QList>
#include <QString>
#include <QStringList>

class TSettings;

// One register the command works on: the list entry it came from (its
// number, 0 when it was given by address) and how to open a session.
struct TFleetTarget
{
    TByName ByName = TByName();
    int Number = 0;
    TKktEntry Entry = {};

    QString Address() const { return Entry.IP + QLatin1Char(':') + QString::number(Entry.Port); }
};

// Credentials given on the command line for registers named by address;
// an empty one falls back to the list entry at that address, then to the
// settings' defaults.
struct TFleetCredentials
{
    TByName ByName = TByName();
    QString Login = {};
    QString Pass = {};
    QString ConnPass = {};
};

// Which registers a command works on: "--kkt" values (a list number, a
// name, or an address "IP[:PORT]"), every entry of the list ("--all"), or
// the lines of a list file (an address or a name each; blank lines and
// lines starting with "#" are skipped).
class TFleetSelection
{
public:
    // False with ErrorText for an unknown register, a malformed address or
    // an unreadable file; nothing is selected then.
    bool Resolve(TSettings &settings, const QStringList &kkts, bool all, const QString &kktFile,
                 const TFleetCredentials &credentials, QList<TFleetTarget> &targets);

    const QString &ErrorText() const { return FErrorText; }

    // Whether the text names a register by address: a dotted IPv4 address,
    // "[IPv6]" or "localhost", each with an optional ":PORT" (else the
    // register's factory port).
    static bool ParseAddress(const QString &text, QString &host, int &port);

private:
    bool ResolveOne(const QList<TKktEntry> &list, const TKktEntry &defaults, const QString &text,
                    const TFleetCredentials &credentials, TFleetTarget &target);

    QString FErrorText;
};
