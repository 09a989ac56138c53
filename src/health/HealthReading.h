#pragma once

#include "common/ByName.h"
#include "common/DateTime.h"
#include "protocol/ConfigRecords.h"
#include "protocol/InfoRecords.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TQZFRZorv740Protocol;

// The register's own test of one server ("CheckConnect").
struct THealthLink
{
    TByName ByName = TByName();
    QString Url = {};
    int Port = 0;
    bool Checked = false;  // the register was asked
    bool Reached = false;
    int ErrorCode = 0;     // of a failed check: -1 no answer, else the register's
    QString ErrorMessage = {};
};

// What the register told about itself for one check: the records of its
// answers and which of their members it left out (a record shows a left-out
// member as its default, which must not pass for a value).
struct THealthReading
{
    TByName ByName = TByName();
    TStatusInfo Status = {};
    TCommonInfo Common = {};
    // Dotted answer members the register did not give or gave as null
    // ("fnInfo.flags", "programVer"); every member of an answer that failed.
    QSet<QString> Missing = {};
    std::optional<TDateTime> KktClock = {}; // "GetDateTime"
    QDateTime ComputerClock = {};           // this computer's time as that answer came
    bool ServersRead = false;               // the servers section of the configuration
    THealthLink Ofd = {};
    THealthLink Oism = {};

    bool Has(const QString &member) const { return !Missing.contains(member); }
};

// The status members the checks use, and those of the common information.
const QStringList &HealthStatusMembers();
const QStringList &HealthCommonMembers();

// Reads what the checks need from a register with an open session: status,
// common information, clock, the servers section, then the register's test
// of its ОФД and ОИСМ (each waiting as long as the register's own timeout
// for that server). clock() gives this computer's time. False, with the
// client's error, only when the status could not be read; a later failure
// leaves its part missing.
bool ReadHealth(TQZFRZorv740Protocol &client, const std::function<QDateTime()> &clock, THealthReading &reading);
