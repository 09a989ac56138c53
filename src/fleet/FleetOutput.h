#pragma once

#include "fleet/FleetRunner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>

// What the command-line tool prints: a table for people, JSON Lines for
// scripts, a progress line for a terminal.
namespace TFleetOutput {

// Columns padded to their widest cell (in characters), a rule under the head.
QString Table(const QStringList &head, const QList<QStringList> &rows);
// One row per register: its list number, name, address, factory number,
// "да"/"нет" and the summary or the error.
QString ResultTable(const QList<TFleetResult> &results);
// The long texts of the results (documents, findings), each under a line
// naming its register; empty when there are none.
QString ResultTexts(const QList<TFleetResult> &results);
// One line of JSON: address, name, number, kktNum, ok, errorCode,
// errorMessage, outcome (only after a lost answer), data.
std::string JsonLine(const TFleetResult &result);
// "[#######.......]  12/50  ошибок: 1  00:07"
QString ProgressLine(int done, int total, int failed, qint64 elapsedMs);

} // namespace TFleetOutput
