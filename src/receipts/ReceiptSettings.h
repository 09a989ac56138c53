#pragma once

#include "protocol/ReceiptRecords.h"

class TIniFile;

// Where the receipt dialogs keep their last values and their windows.
namespace ReceiptKeys {

using namespace Qt::Literals::StringLiterals;

inline const QString OpenCheck = u"OpenCheck"_s;
inline const QString PrintDoc = u"PrintDoc"_s; // in OpenCheck: the print flag, default true
inline const QString AddCheckPos = u"AddCheckPos"_s;
inline const QString CloseCheck = u"CloseCheck"_s;

inline const QString OpenCheckPropForm = u"OpenCheckPropForm"_s;
inline const QString IndAttrPropForm = u"IndAttrPropForm"_s;
inline const QString AddCheckPosForm = u"AddCheckPosForm"_s;
inline const QString CloseCheckPropForm = u"CloseCheckPropForm"_s;

} // namespace ReceiptKeys

// The last values of the receipt dialogs in the settings file. Unreadable
// entries give their defaults. Dates are kept as "dd.MM.yyyy" (0 as
// 30.12.1899), date-times as "dd.MM.yyyy hh:mm:ss", numbers with up to four
// decimals in the local format.
class TReceiptSettings
{
public:
    TReceiptSettings() = delete;

    // The cashier defaults come from the cashier of the settings.
    static TOpenCheckInfo LoadOpenCheckInfo(const TIniFile &ini, const QString &cashierName, const QString &cashierInn);
    // Every key; elements beyond the current count are left as they are.
    static void SaveOpenCheckInfo(TIniFile &ini, const TOpenCheckInfo &info);
    static bool LoadPrintDoc(const TIniFile &ini);
    static void SavePrintDoc(TIniFile &ini, bool printDoc);

    // The marking data are never read back: they start afresh every time.
    static TGoodsInfo LoadGoodsInfo(const TIniFile &ini);
    static void SaveGoodsInfo(TIniFile &ini, const TGoodsInfo &info);

    // The sums are never stored.
    static TCloseCheckInfo LoadCloseCheckInfo(const TIniFile &ini);
    static void SaveCloseCheckInfo(TIniFile &ini, const TCloseCheckInfo &info);
};
