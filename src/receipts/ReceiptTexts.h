#pragma once

#include "protocol/ConnectionRecords.h"
#include "protocol/ReceiptRecords.h"

#include <QDateTime>
#include <QStringList>

// The memo texts of the receipt page: labels padded so the colons line up,
// money as ",0.00".
namespace ReceiptTexts {

QStringList Opened(const QString &checkID, int shiftNum, int returnedCheckNum);
QStringList Added(const TSaleInfo &sale);
// documentText: the receipt read back when it was not printed, else empty.
QStringList Closed(int shiftNum, int checkNum, const TFiscalDocInfo &doc, TCurrency change,
                   const QString &documentText);
QStringList Status(const QString &checkID, const TClosedCheckInfo &info);

// One block of the test run's log.
QStringList TestCheckDone(const QDateTime &now, int shiftNum, int checkNum);
QStringList TestCheckFailed(const QDateTime &now, int errorCode, const QString &errorText);
QString TestChecksLeft(int count);

// The refusal of a VAT rate the register's firmware is too old for; empty
// when the rate needs no check or the firmware is recent enough.
QStringList VatRateRefusal(int taxCode, TDateTime programDate);
// Whether the rate needs the firmware's date at all.
bool VatRateNeedsFirmwareCheck(int taxCode);

// The repeat print's error line without its first " (повторите чек)".
QString RepeatPrintError(int errorCode, const QString &errorMessage);

} // namespace ReceiptTexts
