// Identity, state and clock of the register.
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/WireValues.h"

namespace {

// Firmware released from this day on numbers the fiscal-drive states 0..3;
// older firmware uses the bit masks 1, 3, 7, 15.
const TDateTime NewFnStatusFirmwareDate = *TDateTime::EncodeDate(2025, 9, 22);

// Picks the numbering by firmware date. On firmware dated from NewFnStatusFirmwareDate on, status
// 3 gives fsClosed; on older firmware it gives fsFiscalMode, where 1, 3, 7 and 15 are the only
// known values. Anything else is fsUnknown.
TFNStatus MapFnStatus(int status, TDateTime programDate)
{
    if (programDate >= NewFnStatusFirmwareDate) {
        switch (status) {
        case 0: return fsReadyForFiscalization;
        case 1: return fsFiscalMode;
        case 2: return fsPostFiscalMode;
        case 3: return fsClosed;
        default: return fsUnknown;
        }
    }
    switch (status) {
    case 1: return fsReadyForFiscalization;
    case 3: return fsFiscalMode;
    case 7: return fsPostFiscalMode;
    case 15: return fsClosed;
    default: return fsUnknown;
    }
}

// Fills the shift fields from their keys; the totals for each check type come from objects named
// check0, check1 and so on, up to ctiCount - 1.
void ReadShiftInfo(const TJsonValue &shift, TShiftInfo &info)
{
    info.IsOpen = TJson::ReadFlag(shift, u"isOpen");
    info.Is24Expired = TJson::ReadFlag(shift, u"is24Expired");
    info.Num = TJson::ReadInt(shift, u"num");
    info.LastOpen = ReadDeviceDateTime(shift, u"lastOpen");
    info.Cash = ReadMoney(shift, u"cash");
    info.Bring = ReadMoney(shift, u"bring");
    info.Withdraw = ReadMoney(shift, u"withdraw");
    for (int index = 0; index < ctiCount; ++index) {
        const TJsonValue *totals = TJson::Find(shift, QStringLiteral("check%1").arg(index));
        // A missing checkN object leaves that slot as it was, which after the reset in
        // GetStatusInfo is its default.
        if (!totals)
            continue;
        TShiftCheckTotals &check = info.Check[static_cast<std::size_t>(index)];
        check.Cash = ReadMoney(*totals, u"cash");
        check.ECash = ReadMoney(*totals, u"ecash");
        check.Prepayment = ReadMoney(*totals, u"prepayment");
        check.Credit = ReadMoney(*totals, u"credit");
        check.Consideration = ReadMoney(*totals, u"consideration");
        check.Qty = TJson::ReadInt(*totals, u"qty");
    }
}

// IsOpen is derived instead of read: it is true only for status 1.
void ReadCheckInfo(const TJsonValue &check, TStatusCheckInfo &info)
{
    info.Status = TJson::ReadInt(check, u"status");
    info.Num = TJson::ReadInt(check, u"num");
    info.GoodsQty = TJson::ReadInt(check, u"goodsQty");
    info.Sum = ReadMoney(check, u"sum");
    info.CheckType = TJson::ReadInt(check, u"checkType");
    info.IsOpen = info.Status == 1;
}

void ReadFnInfo(const TJsonValue &fn, TDateTime programDate, TFNInfo &info)
{
    // Without a status key, info.Status keeps its prior value; the mapping needs the firmware
    // date, so the caller must have read ProgramDate first.
    if (const TJsonValue *status = TJson::Find(fn, u"status"))
        info.Status = MapFnStatus(TJson::AsInt(*status), programDate);
    info.FNNum = TJson::ReadText(fn, u"fnNum");
    info.FNVer = TJson::ReadText(fn, u"fnVer");
    info.ExpiryDate = ReadDeviceDateTime(fn, u"expiryDate");
    info.Flags = TJson::ReadInt(fn, u"flags");
    // The register spells this key with a Cyrillic capital Es.
    info.RegistrationCount = TJson::ReadInt(fn, u"registration\u0421ount");
    info.LastDoc_Num = TJson::ReadInt(fn, u"lastDoc.num");
    info.LastDoc_DateTime = ReadDeviceDateTime(fn, u"lastDoc.dateTime");
    // Each unsigned group is read only when its object exists; otherwise its three fields keep
    // their prior values.
    if (const TJsonValue *docs = TJson::Find(fn, u"unsignedDocs")) {
        info.UnsignedDocs_Qty = TJson::ReadInt(*docs, u"qty");
        info.UnsignedDocs_FirstNum = TJson::ReadInt(*docs, u"firstNum");
        info.UnsignedDocs_FirstDateTime = ReadDeviceDateTime(*docs, u"firstDateTime");
    }
    if (const TJsonValue *notifications = TJson::Find(fn, u"unsignedNotifications")) {
        info.UnsignedNotifications_Qty = TJson::ReadInt(*notifications, u"qty");
        info.UnsignedNotifications_FirstNum = TJson::ReadInt(*notifications, u"firstNum");
        info.UnsignedNotifications_FirstDateTime = ReadDeviceDateTime(*notifications, u"firstDateTime");
    }
}

} // namespace

// Fetches the register's identity into FCommonInfo through the answer handler, which resets the
// record before filling it so no field of an earlier answer survives.
bool TQZFRZorv740Protocol::GetCommonInfo(TSessionEnd sessionEnd)
{
    return Execute(NewRequest("GetCommonInfo", sessionEnd), [this](const TJsonValue &answer) {
        TCommonInfo &info = FCommonInfo;
        info = TCommonInfo{};
        info.Model = TJson::ReadText(answer, u"model");
        info.KktNum = TJson::ReadText(answer, u"kktNum");
        info.FNNum = TJson::ReadText(answer, u"fnNum");
        info.FfdFnVer = TJson::ReadText(answer, u"ffdFnVer");
        info.FfdKktVer = TJson::ReadText(answer, u"ffdKktVer");
        info.FfdTotalVer = TJson::ReadText(answer, u"ffdTotalVer");
        info.Mac = TJson::ReadText(answer, u"mac");
        info.ProgramVer = TJson::ReadText(answer, u"programVer");
        // Stored here only; GetStatusInfo reads its own ProgramDate for the status mapping.
        info.ProgramDate = ReadDeviceDateTime(answer, u"programDate");
        info.ProtocolVer = TJson::ReadText(answer, u"protocolVer");
        info.DateTime = ReadDeviceDateTime(answer, u"dateTime");
        info.CRC = TJson::ReadText(answer, u"crc");
        // cpl is taken only as an array; each element is converted with AsInt and appended to the
        // just-cleared list.
        if (const TJsonValue *cpl = TJson::Find(answer, u"cpl"); cpl && cpl->is_array()) {
            for (const TJsonValue &value : *cpl)
                info.Cpl.append(TJson::AsInt(value));
        }
        info.Dpl = TJson::ReadInt(answer, u"dpl");
        info.MaxGoodsSum = ReadMoney(answer, u"maxGoodsSum");
        info.MaxCheckSum = ReadMoney(answer, u"maxCheckSum");
        info.MaxGoodsQty = TJson::ReadInt(answer, u"maxGoodsQty");
        info.WiFi_status = TJson::ReadInt(answer, u"wifi.status");
        info.WiFi_build = TJson::ReadText(answer, u"wifi.build");
        info.WiFi_ver = TJson::ReadText(answer, u"wifi.ver");
        info.WiFi_mac = TJson::ReadText(answer, u"wifi.mac");
    });
}

bool TQZFRZorv740Protocol::GetStatusInfo(TSessionEnd sessionEnd)
{
    // Fetches the current state into FStatusInfo, resetting it first as GetCommonInfo does; the
    // shift, check and fiscal-drive blocks are read only when their objects are present.
    return Execute(NewRequest("GetStatus", sessionEnd), [this](const TJsonValue &answer) {
        TStatusInfo &info = FStatusInfo;
        info = TStatusInfo{};
        info.DateTime = ReadDeviceDateTime(answer, u"dateTime");
        info.KktNum = TJson::ReadText(answer, u"kktNum");
        info.ProgramDate = ReadDeviceDateTime(answer, u"programDate");
        // A missing paperPresence or lidIsClosed reads as true, so an answer without them reports
        // paper present and the lid closed.
        info.PaperPresence = TJson::ReadFlag(answer, u"paperPresence", true);
        info.LidIsClosed = TJson::ReadFlag(answer, u"lidIsClosed", true);
        if (const TJsonValue *shift = TJson::Find(answer, u"shiftInfo"))
            ReadShiftInfo(*shift, info.ShiftInfo);
        if (const TJsonValue *check = TJson::Find(answer, u"checkInfo"))
            ReadCheckInfo(*check, info.CheckInfo);
        // Must follow the ProgramDate read above, since ReadFnInfo chooses the status numbering
        // from it.
        if (const TJsonValue *fn = TJson::Find(answer, u"fnInfo"))
            ReadFnInfo(*fn, info.ProgramDate, info.FNInfo);
        info.FlashBaseTotal = TJson::ReadInt(answer, u"flashBase.total");
        info.FlashBaseFree = TJson::ReadInt(answer, u"flashBase.free");
        info.ExtBaseTotal = TJson::ReadInt(answer, u"extBase.total");
        info.ExtBaseFree = TJson::ReadInt(answer, u"extBase.free");
    });
}

bool TQZFRZorv740Protocol::GetShiftNumFromFN(int &shiftNum, TSessionEnd sessionEnd)
{
    // Zeroed first so the caller sees 0 unless the answer handler stores the counter.
    shiftNum = 0;
    TJsonValue request = NewRequest("GetCounters", sessionEnd);
    request["fullFnReport"] = false;
    return Execute(std::move(request), [&shiftNum](const TJsonValue &answer) {
        shiftNum = TJson::ReadInt(answer, u"shiftNum");
    });
}

bool TQZFRZorv740Protocol::GetDateTime(TDateTime &dateTime, TSessionEnd sessionEnd)
{
    // dateTime is left untouched when the answer carries no dateTime key.
    return Execute(NewRequest("GetDateTime", sessionEnd), [&dateTime](const TJsonValue &answer) {
        if (TJson::Find(answer, u"dateTime"))
            dateTime = ReadDeviceDateTime(answer, u"dateTime");
    });
}

bool TQZFRZorv740Protocol::SetDateTime(TDateTime dateTime, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("SetDateTime", sessionEnd);
    request["dateTime"] = dateTime.ToWireText().toStdString();
    // The answer is not read; the result is whatever Execute returns.
    return Execute(std::move(request));
}
