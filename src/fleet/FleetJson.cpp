/*
 * Turns register and computer times into JSON text, with a zero register time becoming null.
 */
#include "fleet/FleetJson.h"

#include <QDateTime>

namespace FleetJson {

TFleetJson RegisterTime(TDateTime value)
{
    if (value.IsZero())
        return nullptr;
    return Text(value.ToQDateTime().toString(Qt::ISODate));
}

TFleetJson UtcTime(const QDateTime &value)
{
    return Text(value.toUTC().toString(Qt::ISODateWithMs));
}

} // namespace FleetJson
