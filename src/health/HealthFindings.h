#pragma once

#include "common/ByName.h"
#include "health/HealthLimits.h"
#include "health/HealthReading.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The verdict of one check. hsInfo rows only inform (versions, counts);
// hsNoData: the register did not give what the check needs.
enum THealthState { hsNormal, hsWarning, hsError, hsInfo, hsNoData };

struct THealthFinding
{
    TByName ByName = TByName();
    QString Check = {};  // "Срок действия ФН"
    THealthState State = hsNoData;
    QString Value = {};  // what was measured, e.g. "до 24.12.2026, осталось 10 дн."
    QString Advice = {}; // what to do; empty when there is nothing to do
};

// The captions of the checks, as the page, its report and the overview
// name them.
namespace THealthChecks {
inline const QString FnState = QStringLiteral("Состояние ФН");
inline const QString FnExpiry = QStringLiteral("Срок действия ФН");
inline const QString FnWarnings = QStringLiteral("Предупреждения ФН");
inline const QString Shift = QStringLiteral("Кассовая смена");
inline const QString Receipt = QStringLiteral("Открытый чек");
inline const QString Clock = QStringLiteral("Часы ККТ");
inline const QString UnsentDocs = QStringLiteral("Неотправленные документы ОФД");
inline const QString UnsentNotifications = QStringLiteral("Неотправленные уведомления ОИСМ");
} // namespace THealthChecks

// "норма", "внимание", "ошибка", "сведения", "нет данных".
QString HealthStateText(THealthState state);

// One row per check, in the order the page and the report show them. Ages
// and days left count from now (this computer's time); the clock check
// compares the register's clock with the computer's time of its reading.
QList<THealthFinding> HealthFindings(const THealthReading &reading, const THealthLimits &limits,
                                     const QDateTime &now);

// The one row of a register that could not be asked: the headline ("Нет
// связи с ККТ") as the check, the error line as the value.
THealthFinding UnreachableFinding(const QString &headline, const QString &errorLine);

// The worst state of the rows (information rows do not count); hsNormal for none.
THealthState WorstState(const QList<THealthFinding> &findings);
