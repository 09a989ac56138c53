#pragma once

#include "common/Currency.h"
#include "common/DateTime.h"

#include <QList>
#include <QString>

#include <array>

struct TCommonInfo
{
    QString Model;
    QString KktNum;
    QString FNNum;
    QString FfdFnVer;
    QString FfdKktVer;
    QString FfdTotalVer;
    QString Mac;
    QString ProgramVer;
    TDateTime ProgramDate;
    QString ProtocolVer;
    TDateTime DateTime;
    QString CRC;
    QList<int> Cpl;
    int Dpl = 0;
    TCurrency MaxGoodsSum;
    TCurrency MaxCheckSum;
    int MaxGoodsQty = 0;
    int WiFi_status = 0;
    QString WiFi_build;
    QString WiFi_ver;
    QString WiFi_mac;
};

// Totals of one receipt type in the current shift.
struct TShiftCheckTotals
{
    TCurrency Cash;
    TCurrency ECash;
    TCurrency Prepayment;
    TCurrency Credit;
    TCurrency Consideration;
    int Qty = 0;
};

// Receipt types indexing TShiftInfo::Check.
enum TCheckTypeIndex {
    ctiIncome, ctiReturnIncome, ctiExpense, ctiReturnExpense,
    ctiCorrectionIncome, ctiCorrectionExpense, ctiCorrectionReturnIncome, ctiCorrectionReturnExpense,
    ctiCount
};

struct TShiftInfo
{
    bool IsOpen = false;
    bool Is24Expired = false;
    int Num = 0;
    TDateTime LastOpen;
    TCurrency Cash;
    TCurrency Bring;
    TCurrency Withdraw;
    std::array<TShiftCheckTotals, ctiCount> Check{};
};

struct TStatusCheckInfo
{
    // The Status of a receipt open in the register.
    static constexpr int StatusOpen = 1;

    bool IsOpen = false; // Status = StatusOpen
    int Status = 0;
    int Num = 0;
    int GoodsQty = 0;
    TCurrency Sum;
    int CheckType = 0;
};

enum TFNStatus { fsUnknown, fsReadyForFiscalization, fsFiscalMode, fsPostFiscalMode, fsClosed };

struct TFNInfo
{
    TFNStatus Status = fsUnknown;
    QString FNNum;
    QString FNVer;
    TDateTime ExpiryDate;
    int Flags = 0;
    int LastDoc_Num = 0;
    TDateTime LastDoc_DateTime;
    int UnsignedDocs_Qty = 0;
    int UnsignedDocs_FirstNum = 0;
    TDateTime UnsignedDocs_FirstDateTime;
    int UnsignedNotifications_Qty = 0;
    int UnsignedNotifications_FirstNum = 0;
    TDateTime UnsignedNotifications_FirstDateTime;
    int RegistrationCount = 0;
};

// The reset values (ClearStatusInfo) are the member defaults: texts empty,
// numbers and dates 0, every flag false. Reading an answer without
// "paperPresence"/"lidIsClosed" sets those two to true.
struct TStatusInfo
{
    TDateTime DateTime;
    QString KktNum;
    TDateTime ProgramDate;
    bool PaperPresence = false;
    bool LidIsClosed = false;
    TShiftInfo ShiftInfo;
    TStatusCheckInfo CheckInfo;
    TFNInfo FNInfo;
    int FlashBaseTotal = 0;
    int FlashBaseFree = 0;
    int ExtBaseTotal = 0;
    int ExtBaseFree = 0;
};
