#pragma once

#include "fleet/FleetState.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a Zabbix agent's user parameters ask of the history: the registers
// for low-level discovery and one value of one register per item.
namespace FleetZabbix {

// The discovery rows, a JSON array of {"{#KKTNUM}", "{#NAME}",
// "{#ADDRESS}"}; a register whose factory number is not digits only is
// left out (its number would go into the agent's command line).
QByteArray Discovery(const QList<TFleetState> &states);

// The item keys "zabbix get" answers, in the template's order.
QStringList Keys();

// The value of one key for one register as the agent passes it on; empty
// when the register did not give it (the item then has no data), false
// for an unknown key.
bool Value(const TFleetState &state, const QString &key, QString &value);

} // namespace FleetZabbix
