#pragma once

#include <QString>
#include <QStringList>

class QSerialPort;

// Reference data offered as pick lists by the receipt dialogs, and a few
// program-level helpers. Every list comes as two parallel lists: the key that
// is stored or sent, and the text the user sees; both are replaced.
class TAppHelper
{
public:
    TAppHelper() = delete;

    static void FillContryCodeList(QStringList &KeyList, QStringList &PickList);
    static void FillBuyerDocTypeList(QStringList &KeyList, QStringList &PickList);
    static void FillFOIVList(QStringList &KeyList, QStringList &PickList);
    static void FillMeasureUnitList(QStringList &KeyList, QStringList &PickList);
    static void FillProductTypeCodeList(QStringList &KeyList, QStringList &PickList);
    static void FillAgentCodeList(QStringList &KeyList, QStringList &PickList);

    // "70:B3:D5" followed by the low 24 bits of the factory number.
    static QString CalcMac(qint64 FactoryNum);
    // Major and minor number of the program version, e.g. "1.5".
    static QString GetProductVersion();
    // True when a new file can be created in the directory; nothing is left
    // behind and no existing file is touched.
    static bool CheckAccessWriteToDir(const QString &DirName);
    static bool RSDelay(QSerialPort *Hand, int Par, int interval);
};
