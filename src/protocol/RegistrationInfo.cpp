/*
 * Maps a TKKTRegistrationInfo to and from the keys of one INI section, "RegistrationInfo". Two
 * tables pair each mode flag and each tax system with its file key and a pointer to its bool
 * member, so WriteTo and ReadFrom loop over them instead of naming every flag. SaveToFile loads
 * the whole file, lets WriteTo overwrite this section's keys in memory and saves it back.
 * LoadFromFile loads the file and hands it to ReadFrom. RegistrationDateTime, OrAttrName and
 * OrAttrValue are never written or read here.
 */
#include "protocol/RegistrationInfo.h"

#include "common/IniFile.h"

// Lists each of the 13 flags of TKKTRegistrationMode once, and its order is the order of the flag
// keys in the file. A new flag needs an entry here and the array size raised both here and in the
// header.
const std::array<TRegistrationModeKey, 13> RegistrationModeKeys = {{
    {"EncryptData", u"kkt.mode.encryptData", &TKKTRegistrationMode::EncryptData},
    {"Offline", u"kkt.mode.offline", &TKKTRegistrationMode::Offline},
    {"ASBSO", u"kkt.mode.ASBSO", &TKKTRegistrationMode::ASBSO},
    {"AutomatMode", u"kkt.mode.automat", &TKKTRegistrationMode::AutomatMode},
    {"PrinterMode", u"kkt.mode.printer", &TKKTRegistrationMode::PrinterMode},
    {"ForService", u"kkt.mode.forService", &TKKTRegistrationMode::ForService},
    {"ForInternet", u"kkt.mode.forInternet", &TKKTRegistrationMode::ForInternet},
    {"ForExcisableGoods", u"kkt.mode.forExcisableGoods", &TKKTRegistrationMode::ForExcisableGoods},
    {"ForGambling", u"kkt.mode.forGambling", &TKKTRegistrationMode::ForGambling},
    {"ForLottery", u"kkt.mode.forLottery", &TKKTRegistrationMode::ForLottery},
    {"ForMarkedGoods", u"kkt.mode.forMarkedGoods", &TKKTRegistrationMode::ForMarkedGoods},
    {"ForLombard", u"kkt.mode.forLombard", &TKKTRegistrationMode::ForLombard},
    {"ForInsurance", u"kkt.mode.forInsurance", &TKKTRegistrationMode::ForInsurance},
}};

// Code equals the entry's position, 0 to 5.
const std::array<TRegistrationTaxKey, 6> RegistrationTaxKeys = {{
    {"OSN", 0, &TKKTRegistrationTaxSystems::OSN},
    {"USN_D", 1, &TKKTRegistrationTaxSystems::USN_D},
    {"USN_DR", 2, &TKKTRegistrationTaxSystems::USN_DR},
    {"ENVD", 3, &TKKTRegistrationTaxSystems::ENVD},
    {"ESHN", 4, &TKKTRegistrationTaxSystems::ESHN},
    {"PSN", 5, &TKKTRegistrationTaxSystems::PSN},
}};

namespace {

const QString Section = QStringLiteral("RegistrationInfo");

QString Key(const char *name)
{
    return QLatin1String(name);
}

} // namespace

// Assigning a default-constructed object resets every field, including the date and the additional
// attribute that the file never carries.
void TKKTRegistrationInfo::Clear()
{
    *this = TKKTRegistrationInfo();
}

void TKKTRegistrationInfo::CopyFrom(const TKKTRegistrationInfo &source)
{
    *this = source;
}

bool TKKTRegistrationInfo::SaveToFile(const QString &fileName, QString &errorText) const
{
    TIniFile ini(fileName);
    // Keys of other owners in the same file (the page's operation type) stay.
    if (!ini.Load()) {
        // A failed load returns before WriteTo and Save, so the file is left as it was.
        errorText = ini.ErrorText();
        return false;
    }
    WriteTo(ini);
    // WriteTo changed only the document in memory; nothing reaches the file until this save
    // succeeds.
    if (!ini.Save()) {
        errorText = ini.ErrorText();
        return false;
    }
    return true;
}

bool TKKTRegistrationInfo::LoadFromFile(const QString &fileName, QString &errorText)
{
    TIniFile ini(fileName);
    if (!ini.Load()) {
        errorText = ini.ErrorText();
        return false;
    }
    return ReadFrom(ini, errorText);
}

void TKKTRegistrationInfo::WriteTo(TIniFile &ini) const
{
    // Each key here must match the one ReadFrom reads. ReasonCode and both ports go as integers
    // and the flags as booleans.
    ini.WriteInteger(Section, Key("ReasonCode"), ReasonCode);
    ini.WriteString(Section, Key("CashierName"), CashierName);
    ini.WriteString(Section, Key("CashierInn"), CashierInn);
    ini.WriteString(Section, Key("OwnerName"), OwnerName);
    ini.WriteString(Section, Key("OwnerInn"), OwnerInn);
    ini.WriteString(Section, Key("KktRegNum"), KktRegNum);
    ini.WriteString(Section, Key("KktNum"), KktNum);
    ini.WriteString(Section, Key("KktAddress"), KktAddress);
    ini.WriteString(Section, Key("KktLocation"), KktLocation);
    ini.WriteString(Section, Key("SenderEmail"), SenderEmail);
    // Writes thirteen booleans, one per table entry, under each entry's FileKey; the tax loop
    // below does the same with six.
    for (const TRegistrationModeKey &mode : RegistrationModeKeys)
        ini.WriteBool(Section, Key(mode.FileKey), KktMode.*mode.Field);
    ini.WriteString(Section, Key("AutomatNum"), AutomatNum);
    for (const TRegistrationTaxKey &tax : RegistrationTaxKeys)
        ini.WriteBool(Section, Key(tax.FileKey), TaxSystems.*tax.Field);
    ini.WriteString(Section, Key("OfdName"), OfdName);
    ini.WriteString(Section, Key("OfdInn"), OfdInn);
    ini.WriteString(Section, Key("OfdUrl"), OfdUrl);
    ini.WriteInteger(Section, Key("OfdPort"), OfdPort);
    ini.WriteString(Section, Key("OismUrl"), OismUrl);
    ini.WriteInteger(Section, Key("OismPort"), OismPort);
    ini.WriteString(Section, Key("SiteFNS"), SiteFNS);
}

bool TKKTRegistrationInfo::ReadFrom(const TIniFile &ini, QString &errorText)
{
    // ReasonCode is read as text and parsed here, so a non-numeric value is an error rather than a
    // silent 0, and a missing key reads as "0". For example "7" gives 7, while "7x" returns false
    // with a message quoting "7x".
    const QString reasonText = ini.ReadString(Section, Key("ReasonCode"), QStringLiteral("0"));
    bool ok = false;
    const qint64 reasonCode = reasonText.toLongLong(&ok, 10);
    if (!ok) {
        errorText = QStringLiteral("\"%1\" не является допустимым целым значением (ReasonCode)").arg(reasonText);
        return false;
    }
    // Assigned only after the check, as is every other field, so a failed parse changes nothing.
    ReasonCode = reasonCode;

    // A missing key gives an empty text or a false flag, so keys absent from the file clear those
    // fields instead of keeping their old values.
    const auto text = [&](const char *key) { return ini.ReadString(Section, Key(key), QString()); };
    const auto flag = [&](const char *key) { return ini.ReadBool(Section, Key(key), false); };
    CashierName = text("CashierName");
    CashierInn = text("CashierInn");
    OwnerName = text("OwnerName");
    OwnerInn = text("OwnerInn");
    KktRegNum = text("KktRegNum");
    KktNum = text("KktNum");
    KktAddress = text("KktAddress");
    KktLocation = text("KktLocation");
    SenderEmail = text("SenderEmail");
    for (const TRegistrationModeKey &mode : RegistrationModeKeys)
        KktMode.*mode.Field = flag(mode.FileKey);
    AutomatNum = text("AutomatNum");
    for (const TRegistrationTaxKey &tax : RegistrationTaxKeys)
        TaxSystems.*tax.Field = flag(tax.FileKey);
    OfdName = text("OfdName");
    OfdInn = text("OfdInn");
    OfdUrl = text("OfdUrl");
    OfdPort = ini.ReadInteger(Section, Key("OfdPort"), 0);
    OismUrl = text("OismUrl");
    OismPort = ini.ReadInteger(Section, Key("OismPort"), 0);
    SiteFNS = text("SiteFNS");
    return true;
}
