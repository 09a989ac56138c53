#pragma once

#include "common/DateTime.h"

#include <QString>
#include <QtGlobal>

#include <array>

class TIniFile;

// Modes the register is registered for.
struct TKKTRegistrationMode
{
    bool EncryptData = false;
    bool Offline = false;
    bool ASBSO = false;
    bool AutomatMode = false;
    bool PrinterMode = false;
    bool ForService = false;
    bool ForInternet = false;
    bool ForExcisableGoods = false;
    bool ForGambling = false;
    bool ForLottery = false;
    bool ForMarkedGoods = false;
    bool ForLombard = false;
    bool ForInsurance = false;

    bool operator==(const TKKTRegistrationMode &) const = default;
};

// Tax systems; on the wire each is its code: OSN 0, USN_D 1, USN_DR 2,
// ENVD 3, ESHN 4, PSN 5.
struct TKKTRegistrationTaxSystems
{
    bool OSN = false;
    bool USN_D = false;
    bool USN_DR = false;
    bool ENVD = false;
    bool ESHN = false;
    bool PSN = false;

    bool operator==(const TKKTRegistrationTaxSystems &) const = default;
};

// Each mode flag with its key in registration files and on the wire.
struct TRegistrationModeKey
{
    const char *FileKey;
    const char16_t *WireKey;
    bool TKKTRegistrationMode::*Field;
};
extern const std::array<TRegistrationModeKey, 13> RegistrationModeKeys;

// Each tax system with its key in registration files and its wire code.
struct TRegistrationTaxKey
{
    const char *FileKey;
    int Code;
    bool TKKTRegistrationTaxSystems::*Field;
};
extern const std::array<TRegistrationTaxKey, 6> RegistrationTaxKeys;

// The data of one registration of the register: read from it, sent to it, and
// kept between runs in a registration file (section "RegistrationInfo").
class TKKTRegistrationInfo
{
public:
    // Cleared: zero reason, no date, empty texts, no flags, zero ports.
    TKKTRegistrationInfo() = default;

    void Clear();
    void CopyFrom(const TKKTRegistrationInfo &source);

    // Writes the registration keys into the file, leaving its other sections
    // and keys as they are. False with the reason when the file cannot be
    // read or written.
    bool SaveToFile(const QString &fileName, QString &errorText) const;
    // Reads the registration keys over the current values (the date and the
    // additional attribute are not in the file and stay). False when the file
    // cannot be read or "ReasonCode" is not a decimal integer; then nothing
    // has been changed.
    bool LoadFromFile(const QString &fileName, QString &errorText);
    // The same on a document already in memory, for files that carry more.
    void WriteTo(TIniFile &ini) const;
    bool ReadFrom(const TIniFile &ini, QString &errorText);

    bool operator==(const TKKTRegistrationInfo &) const = default;

    qint64 ReasonCode = 0;
    TDateTime RegistrationDateTime;
    QString CashierName;
    QString CashierInn;
    QString OwnerName;
    QString OwnerInn;
    QString KktRegNum;
    QString KktNum;
    QString KktAddress;
    QString KktLocation;
    QString AutomatNum;
    TKKTRegistrationMode KktMode;
    QString OfdName;
    QString OfdInn;
    QString OfdUrl;
    int OfdPort = 0;
    QString OismUrl;
    int OismPort = 0;
    TKKTRegistrationTaxSystems TaxSystems;
    QString SenderEmail;
    QString SiteFNS;
    QString OrAttrName;
    // The attribute's bytes as decimal numbers joined by ",", e.g. "1,2,255".
    QString OrAttrValue;
};
