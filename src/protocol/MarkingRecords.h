#pragma once

#include "common/Currency.h"

#include <QString>

// A marking code to check before its goods are sold.
struct TMarkingCodeInfo
{
    QString MC; // each group separator written as "<0x1D>"
    int PlannedStatus = 0; // 2 and 4 allow a fractional part
    TCurrency Qty; // a quantity with four decimals
    int MeasureUnit = 0;
    int ProcessingMode = 0;
    int Timeout = 0; // negative: not sent
    int PartNumerator = 0;
    int PartDenominator = 0;
};

// The fiscal drive's own check of a code. The member defaults are the reset
// values.
struct TMarkingCodeOfflineCheckResult
{
    int CheckResult = -1;
    bool MCIsValid = false;
    int Result2004 = -1; // the fiscal drive's tag 2004
    int MCType = -1;
    QString MCGoodsID;
    bool IsOfflineMode = false;
};

// The marking system's answer. An optional value is meaningful only while
// its ...Exists flag is set.
struct TMarkingCodeOnlineCheckResult
{
    int Result = -1;
    QString Description;
    bool ProcessingResultExists = false;
    int ProcessingResult = 0;
    bool MCCheckResultExists = false;
    bool MCCheckResult = false;
    bool PlannedStatusCheckResultExists = false;
    int PlannedStatusCheckResult = 0;
    bool MCCheckResultRawExists = false;
    int MCCheckResultRaw = 0;
    bool CorrectedMCTypeExists = false;
    int CorrectedMCType = 0;
    bool CorrectedMCGoodsIDExists = false;
    QString CorrectedMCGoodsID;
    bool CorrectedProcessingModeExists = false;
    int CorrectedProcessingMode = 0;
};
