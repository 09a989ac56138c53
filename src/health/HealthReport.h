#pragma once

#include "common/ByName.h"
#include "health/HealthFindings.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

// Whom and when a report is about.
struct THealthReportHead
{
    TByName ByName = TByName();
    QString KktName = {};  // the name in the register list
    QString KktNum = {};   // factory number
    QString Address = {};  // "192.168.1.50:49152"
    QDateTime CheckedAt = {};
};

// The report as plain text (one line per row, what to do on the line
// under it) and as HTML for a printed page; both hold the head and every row.
QString HealthReportText(const THealthReportHead &head, const QList<THealthFinding> &findings);
QString HealthReportHtml(const THealthReportHead &head, const QList<THealthFinding> &findings);

// "Проверка_<factory number>_<yyyy-MM-dd>.pdf"; characters a file name
// cannot hold become "_".
QString HealthReportFileName(const QString &kktNum, const QDate &date);

// The plain-text report's name beside a PDF one: the same name ending in ".txt".
QString HealthReportTextFileName(const QString &pdfFileName);
// Writes the plain-text report in UTF-8, all or nothing.
bool SaveHealthReportText(const QString &fileName, const QString &text);
