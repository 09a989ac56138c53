#pragma once

#include "common/DateTime.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QStringList>

// Values of the command-line tool's JSON output.
// The JSON the tool prints, its members in the order they were added.
using TFleetJson = nlohmann::ordered_json;

namespace FleetJson {

inline TFleetJson Text(const QString &text)
{
    return text.toStdString();
}

inline TFleetJson TextList(const QStringList &texts)
{
    TFleetJson list = TFleetJson::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

// The register's own time, which carries no zone: "2026-12-14T10:00:00";
// null for none.
TFleetJson RegisterTime(TDateTime value);
// A time of this computer in UTC: "2026-12-14T10:00:00.000Z".
TFleetJson UtcTime(const QDateTime &value);

} // namespace FleetJson
