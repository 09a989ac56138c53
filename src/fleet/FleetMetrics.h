#pragma once

#include "fleet/FleetState.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The registers' latest states in the Prometheus text exposition format,
// as node_exporter's textfile collector reads them: gauges named
// zorv740_* in base units (seconds), labelled by factory number, name and
// address, each with its HELP and TYPE lines. A value the register did not
// give is left out, never written as a zero.
namespace FleetMetrics {

QByteArray Text(const QList<TFleetState> &states);

// Writes the text to `path` (a "*.prom" file) all at once: a temporary
// file in the same folder renamed over it, so a collector never reads half
// a file. Refuses a path that is not a regular file or a link; false with
// the reason in error.
bool Write(const QString &path, const QByteArray &text, QString &error);

// A label value with \, " and a line end escaped as the format wants and
// other control characters made spaces.
QString LabelValue(const QString &text);

} // namespace FleetMetrics
