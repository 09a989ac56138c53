#pragma once

#include "common/Currency.h"
#include "common/DateTime.h"
#include "protocol/CashierRecords.h"

#include <QList>
#include <QString>

// Records of the receipt commands. Numbers default to 0, which the callers
// set explicitly where 0 is not what they mean (-1 "not sent" fields).

struct TBuyerInfo
{
    QString Name;
    QString INN;
    TDateTime Birthday; // 0: none
    QString Citizenship;
    QString DocType;
    QString DocData;
    QString Address;
};

struct TCorrectionInfo
{
    int CorrectionType = 0; // 1: by order of the tax authority, needs the cause document number
    TDateTime CauseDocDate;
    QString CauseDocNum;
};

struct TUserAttr
{
    QString Name;
    QString Value;
};

struct TOrcAttribute
{
    int ID = 0; // 0: none
    TDateTime Time;
    QString Value;
};

struct TIndustryAttribute
{
    QString idFOIV;
    TDateTime DocDate;
    QString DocNum;
    QString Value;
};

struct TOpenCheckInfo
{
    int CheckType = 0; // 4 to 7: correction receipts
    int TaxSystem = 0;
    QString Address;
    QString Location;
    QString AutomatNum;
    QString SenderEmail;
    QString SendCheckTo;
    QString AdditionalProps;
    TCashierInfo Cashier;
    TBuyerInfo Buyer;
    TCorrectionInfo CorrectionInfo;
    TUserAttr UserAttr;
    TOrcAttribute OrcAttribute;
    QList<TIndustryAttribute> IndustryAttributes;
};

// Phone fields may hold several numbers separated by ",".
struct TPayAgent
{
    int Code = 0;
    QString PayingOp;
    QString PayingPhone;
    QString TransfName;
    QString TransfINN;
    QString TransfAddress;
    QString TransfPhone;
    QString OperatorPhone;
    QString SupplierPhone;
    QString SupplierINN;
    QString SupplierName;
};

struct TMCInfo
{
    QString MC; // each group separator written as "<0x1D>"
    QString EAN;
    int ProcessingMode = 0;
    int PlannedStatus = 0; // -1: not sent; 2 and 4 allow a fractional part
    int PartNumerator = 0;
    int PartDenominator = 0;
};

struct TGoodsInfo
{
    QString ProductName;
    TCurrency Qty; // a quantity with four decimals
    int TaxCode = 0;
    int PaymentFormCode = 0;
    int ProductTypeCode = 0;
    TCurrency Price;
    TCurrency Sum; // 0: not sent
    bool PayAgentPresent = false;
    TPayAgent PayAgent;
    QString AdditionalAttribute;
    int MeasureUnit = 0; // -1: not sent
    bool MCInfoExists = false;
    TMCInfo MCInfo;
    QList<TIndustryAttribute> IndustryAttributes;
    QString CountryOfOrigin;
    QString CustomsDeclaration;
    TCurrency ExciseAmount; // 0: not sent
    QString AddInfo;
};

struct TCloseCheckInfo
{
    TCurrency Cash;
    TCurrency ECash;
    TCurrency Prepayment;
    TCurrency Credit;
    TCurrency Consideration;
    TCurrency RoundingSum;
    QString AddHeadInfo;
    QString AddInfo;
};

// The receipt so far, after a position was added.
struct TSaleInfo
{
    int ShiftNum = 0;
    int CheckNum = 0;
    int GoodsNum = 0;
    TCurrency TaxSum;
    TCurrency GoodsSum;
    TCurrency CheckSum;
};

// The state of a receipt asked for by its identifier. The member defaults are
// the reset values.
struct TClosedCheckInfo
{
    int StatusCode = 0;
    int ShiftNum = 0;
    int CheckNum = 0;
    int FiscalDocNum = 0;
    QString FiscalSign;
    TDateTime DateTime;
    QString CheckUrl;
    TCurrency CheckSum;
    TCurrency ChangeSum;
};
