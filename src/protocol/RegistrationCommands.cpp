// Registration, re-registration and closing of the fiscal drive.
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/RequestValues.h"
#include "protocol/WireValues.h"

#include <QStringList>

namespace {

// The additional attribute travels as Base64; the record keeps its bytes as
// decimal numbers joined by ",".
QString BytesToDecimalList(const QByteArray &bytes)
{
    // Each byte is read as unsigned. For example, bytes 0x01 and 0xFF give "1,255".
    QStringList items;
    for (const char byte : bytes)
        items << QString::number(static_cast<unsigned char>(byte));
    return items.join(QLatin1Char(','));
}

// Items that are not integers are skipped; each number keeps its low 8 bits.
QByteArray DecimalListToBytes(const QString &list)
{
    // For example, "1, 256, x,-1" gives the bytes 1, 0 and 255: "x" is skipped, 256 keeps its low
    // byte 0, and -1 masks to 255.
    QByteArray bytes;
    for (const QString &item : list.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 value = item.trimmed().toLongLong(&ok, 10);
        if (ok)
            bytes.append(static_cast<char>(value & 0xFF));
    }
    return bytes;
}

void ReadRegistrationInfo(const TJsonValue &registration, TKKTRegistrationInfo &info)
{
    // Every text key of the registration is trimmed as it is read.
    const auto text = [&](QStringView key) { return TJson::ReadText(registration, key).trimmed(); };
    info.ReasonCode = TJson::ReadInt64(registration, u"reason");
    info.RegistrationDateTime = ReadDeviceDateTime(registration, u"dateTime");
    info.CashierName = text(u"cashierInfo.cashierName");
    info.CashierInn = text(u"cashierInfo.cashierINN");
    info.OwnerName = text(u"owner.name");
    info.OwnerInn = text(u"owner.inn");
    info.KktRegNum = text(u"kkt.regNum");
    info.KktNum = text(u"kkt.kktNum");
    info.KktAddress = text(u"kkt.address");
    info.KktLocation = text(u"kkt.location");
    info.AutomatNum = text(u"kkt.automatNum");
    // RegistrationModeKeys maps each wire key to a member of KktMode. RegisterKKT walks the same
    // table, so reading and writing cover the same flags.
    for (const TRegistrationModeKey &mode : RegistrationModeKeys)
        info.KktMode.*mode.Field = TJson::ReadFlag(registration, mode.WireKey);
    info.OfdName = text(u"ofd.name");
    info.OfdInn = text(u"ofd.inn");
    info.OfdUrl = text(u"ofd.url");
    info.OfdPort = TJson::ReadInt(registration, u"ofd.port");
    info.OismUrl = text(u"oism.url");
    info.OismPort = TJson::ReadInt(registration, u"oism.port");
    // Each number that matches a table code only sets its flag to true. Flags are never cleared
    // here, so the record must start cleared, as GetRegistrationInfo ensures.
    if (const TJsonValue *taxSystems = TJson::Find(registration, u"taxSystem"); taxSystems && taxSystems->is_array()) {
        for (const TJsonValue &element : *taxSystems) {
            if (!element.is_number())
                continue;
            qint64 code = -1;
            try {
                // A number that fails the integer conversion is skipped, like non-numeric
                // elements.
                code = TJson::AsInt64(element);
            } catch (const EConvertError &) {
                continue; // no tax system has such a code
            }
            for (const TRegistrationTaxKey &tax : RegistrationTaxKeys) {
                if (tax.Code == code)
                    info.TaxSystems.*tax.Field = true;
            }
        }
    }
    info.SenderEmail = text(u"senderEmail");
    info.SiteFNS = text(u"siteFNS");
    info.OrAttrName = text(u"orAttribute.attrName");
    // The Base64 text is decoded to bytes, which are then written as a decimal list. For example,
    // bytes 1 and 2 become "1,2".
    info.OrAttrValue = BytesToDecimalList(QByteArray::fromBase64(text(u"orAttribute.attrValue").toLatin1()));
}

} // namespace

bool TQZFRZorv740Protocol::GetRegistrationInfo(int registrationNumber, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("GetRegistrationInfo", sessionEnd);
    request["number"] = registrationNumber;
    return Execute(std::move(request), [this](const TJsonValue &answer) {
        // The record is cleared first, so a missing "registrationInfo" or missing keys leave
        // defaults rather than the previous registration's data.
        FRegistrationInfo.Clear();
        if (const TJsonValue *registration = TJson::Find(answer, u"registrationInfo"))
            ReadRegistrationInfo(*registration, FRegistrationInfo);
    });
}

bool TQZFRZorv740Protocol::RegisterKKT(const TKKTRegistrationInfo &registrationInfo, TSessionEnd sessionEnd)
{
    const TKKTRegistrationInfo &info = registrationInfo;
    TJsonValue request = NewRequest("RegisterKKT", sessionEnd);
    const auto put = [&request](QStringView key, TJsonValue value) { TJson::Set(request, key, std::move(value)); };
    // Unlike the receipt commands, this putText sends empty texts too, so owner, kkt and ofd names
    // always go out.
    const auto putText = [&put](QStringView key, const QString &text) { put(key, TJson::FromText(text)); };

    // The cashier's name and INN are wrapped in a TCashierInfo so the shared cashier keys are
    // written the same way as in other commands.
    PutCashierKeys(request, TCashierInfo{info.CashierName, info.CashierInn});
    putText(u"dateTime", info.RegistrationDateTime.ToWireText());
    putText(u"owner.name", info.OwnerName);
    putText(u"owner.inn", info.OwnerInn);
    putText(u"kkt.regNum", info.KktRegNum);
    putText(u"kkt.address", info.KktAddress);
    putText(u"kkt.location", info.KktLocation);
    for (const TRegistrationModeKey &mode : RegistrationModeKeys)
        put(mode.WireKey, info.KktMode.*mode.Field);
    // The machine number is sent under kkt.mode, and only when automat mode is set.
    if (info.KktMode.AutomatMode)
        putText(u"kkt.mode.automatNum", info.AutomatNum);
    putText(u"ofd.name", info.OfdName);
    putText(u"ofd.inn", info.OfdInn);
    if (!info.OfdUrl.isEmpty())
        putText(u"ofd.url", info.OfdUrl);
    if (info.OfdPort != 0)
        put(u"ofd.port", info.OfdPort);
    if (!info.OismUrl.isEmpty())
        putText(u"oism.url", info.OismUrl);
    if (info.OismPort != 0)
        put(u"oism.port", info.OismPort);
    // taxSystem is always sent, as an empty array when no flag is set.
    TJsonValue taxSystems = TJsonValue::array();
    for (const TRegistrationTaxKey &tax : RegistrationTaxKeys) {
        if (info.TaxSystems.*tax.Field)
            taxSystems.push_back(tax.Code);
    }
    put(u"taxSystem", std::move(taxSystems));
    if (!info.SenderEmail.isEmpty())
        putText(u"senderEmail", info.SenderEmail);
    if (!info.SiteFNS.isEmpty())
        putText(u"siteFNS", info.SiteFNS);
    // The value is converted from the decimal list to bytes and then to Base64. Name and value
    // must both be given, or neither key is sent.
    if (!info.OrAttrName.isEmpty() && !info.OrAttrValue.isEmpty()) {
        putText(u"orAttribute.attrName", info.OrAttrName);
        putText(u"orAttribute.attrValue", QString::fromLatin1(DecimalListToBytes(info.OrAttrValue).toBase64()));
    }
    // A reason of 0 leaves the key out.
    if (info.ReasonCode != 0)
        put(u"reason", info.ReasonCode);

    return Execute(std::move(request), [this](const TJsonValue &answer) { ReadFiscalDocKeys(answer, FFiscalDocInfo); });
}

bool TQZFRZorv740Protocol::CloseFN(const TCashierInfo &cashier, const QString &address, const QString &location,
                                   TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("CloseFN", sessionEnd);
    PutCashierKeys(request, cashier);
    if (!address.isEmpty())
        request["address"] = address.toStdString();
    if (!location.isEmpty())
        request["location"] = location.toStdString();
    // The record is emptied before sending. If the answer does not fill it, it stays empty instead
    // of showing an earlier document.
    FFiscalDocInfo = {};
    return Execute(std::move(request), [this](const TJsonValue &answer) { ReadFiscalDocKeys(answer, FFiscalDocInfo); });
}
