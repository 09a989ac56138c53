#pragma once

#include "fleet/FleetHistory.h"
#include "fleet/FleetState.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The status page: one self-contained HTML file (its style, a few lines of
// script and the pictures inline; nothing loaded from anywhere, so it works
// from file:// and behind any web server). The due list on top, then a row
// per register with its latest state in the colours of the register check,
// what needs attention, and a small picture of its history (unsent
// documents, the drive's days left). Every text from a register or the
// history is escaped; a content security policy lets only the page's own
// script and style run.
namespace FleetDashboard {

struct TInput
{
    TByName ByName = TByName();
    QList<TFleetState> States = {};
    QList<TFleetDue> Due = {};
    int DueDays = 0;
    QHash<QString, QList<TFleetPoint>> Points = {}; // by factory number, oldest first
    QDateTime Now = {};
};

QByteArray Html(const TInput &input);

// Writes index.html into the folder (made when missing) all at once; false
// with the reason in error.
bool Write(const QString &folder, const QByteArray &html, QString &error);

// The picture of one register's history, at most `width` points a line.
QString Sparkline(const QList<TFleetPoint> &points, int width);

} // namespace FleetDashboard
