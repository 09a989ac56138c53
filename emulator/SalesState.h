#pragma once

#include "common/DateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>

// Totals of one receipt type within a shift; money in hundredths.
struct TCheckTotals
{
    qint64 Cash = 0;
    qint64 ECash = 0;
    qint64 Prepayment = 0;
    qint64 Credit = 0;
    qint64 Consideration = 0;
    int Qty = 0;
};

struct TShiftState
{
    bool IsOpen = false;
    int Num = 0;                    // last opened shift
    TDateTime LastOpen;
    qint64 Cash = 0;                // in the drawer
    qint64 Bring = 0;
    qint64 Withdraw = 0;
    int ReceiptCount = 0;           // receipts of the shift, for their numbers
    std::array<TCheckTotals, 8> Check{}; // indexed by receipt type
};

// One position of the open receipt; money in hundredths, quantity in
// ten-thousandths.
struct TReceiptPosition
{
    QString Name;
    qint64 Qty = 0;
    qint64 Price = 0;
    qint64 Sum = 0;
    int TaxCode = 0;
    qint64 TaxSum = 0;
    int PaymentFormCode = 0;
    int ProductTypeCode = 0;
    QByteArray MarkingCode;
    int PlannedStatus = 0;
};

enum TReceiptStatus { rsNone = 0, rsOpen = 1, rsClosedNotPrinted = 2 };

struct TReceiptState
{
    int Status = rsNone;
    int Num = 0;
    int CheckType = 0;
    QString CheckID;
    int TaxSystem = 0;
    bool PrintDoc = true;
    QString CashierName;
    QString CashierInn;
    QList<TReceiptPosition> Positions;
    int PendingDocNum = 0;          // the document a closed but unprinted receipt waits to print

    qint64 Sum() const;
};

enum TCheckStatusCode { csNotFound = 0, csOpen = 1, csReset = 2, csClosed = 3 };

// What "GetCheckStatus" reports about a receipt identifier.
struct TReceiptRecord
{
    QString CheckID;
    int StatusCode = csNotFound;
    int ShiftNum = 0;
    int CheckNum = 0;
    int FiscalDocNum = 0;
    QString FiscalSign;
    TDateTime DateTime;
    QString CheckUrl;
    qint64 CheckSum = 0;
    qint64 ChangeSum = 0;
};
