#pragma once

#include "protocol/CashierRecords.h"
#include "protocol/ConnectionRecords.h"
#include "protocol/Json.h"

#include <QByteArray>
#include <QString>

// Values as the client writes them into requests, shared by the command
// families.

// The first `length` characters: the register's limit for the field.
QString CutText(const QString &text, qsizetype length);

// "cashierInfo.cashierName" only when a name is given, "cashierInfo.cashierINN"
// only together with a name: an empty name sends no cashier at all.
void PutCashierKeys(TJsonValue &request, const TCashierInfo &cashier);

// "printDoc" always; "filename" only when the document is also wanted as a
// file on the register.
void PutDocumentKeys(TJsonValue &request, bool printDoc, const QString &fileName);

// Number, sign and time of the fiscal document a command created; the URL is
// left to the commands that report one.
void ReadFiscalDocKeys(const TJsonValue &answer, TFiscalDocInfo &info);

// A marking code as the register takes it: every "<0x1D>" of the stored form
// becomes the group separator, one byte per character, standard Base64.
QString EncodeMarkingCode(const QString &markingCode);

// Single-byte strings travel as texts of one character per byte.
TJsonValue ByteStringToJson(const QByteArray &bytes);
QByteArray JsonToByteString(const QString &text);
