// The marking-code check dialogue and the offline marking report.
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/RequestValues.h"

namespace {

// Reads an optional member: its flag tells whether it was there.
template<typename T, typename Read>
void ReadOptional(const TJsonValue &object, QStringView key, bool &exists, T &value, Read read)
{
    // When the member is absent, only the flag is cleared, and `value` keeps whatever it held.
    const TJsonValue *member = TJson::Find(object, key);
    exists = member != nullptr;
    if (member)
        value = read(*member);
}

// Result and Description are always set. Each optional member sets its own flag, including the
// three read from "correctedData". Without that object, their flags are left as the caller set
// them.
void ReadOnlineCheck(const TJsonValue &online, TMarkingCodeOnlineCheckResult &result)
{
    const auto asInt = [](const TJsonValue &value) { return TJson::AsInt(value); };
    result.Result = TJson::ReadInt(online, u"result", -1);
    result.Description = TJson::ReadText(online, u"description");
    ReadOptional(online, u"processingResult", result.ProcessingResultExists, result.ProcessingResult, asInt);
    ReadOptional(online, u"mcCheckResult", result.MCCheckResultExists, result.MCCheckResult,
                 [](const TJsonValue &value) { return TJson::AsFlag(value); });
    ReadOptional(online, u"plannedStatusCheckResult", result.PlannedStatusCheckResultExists,
                 result.PlannedStatusCheckResult, asInt);
    ReadOptional(online, u"mcCheckResultRaw", result.MCCheckResultRawExists, result.MCCheckResultRaw, asInt);
    if (const TJsonValue *corrected = TJson::Find(online, u"correctedData")) {
        ReadOptional(*corrected, u"mcType", result.CorrectedMCTypeExists, result.CorrectedMCType, asInt);
        ReadOptional(*corrected, u"mcGoodsID", result.CorrectedMCGoodsIDExists, result.CorrectedMCGoodsID,
                     [](const TJsonValue &value) { return TJson::AsText(value); });
        ReadOptional(*corrected, u"processingMode", result.CorrectedProcessingModeExists,
                     result.CorrectedProcessingMode, asInt);
    }
}

} // namespace

// checkResult is reset first, so a failed exchange leaves the struct's default values.
bool TQZFRZorv740Protocol::CheckMarkingCode(const TMarkingCodeInfo &markingCodeInfo,
                                            TMarkingCodeOfflineCheckResult &checkResult, TSessionEnd sessionEnd)
{
    const TMarkingCodeInfo &info = markingCodeInfo;
    checkResult = TMarkingCodeOfflineCheckResult();
    TJsonValue request = NewRequest("CheckMarkingCode", sessionEnd);
    request["mc"] = EncodeMarkingCode(info.MC).toStdString();
    request["plannedStatus"] = info.PlannedStatus;
    request["qty"] = info.Qty.ToTenThousandths();
    request["measureUnit"] = info.MeasureUnit;
    request["processingMode"] = info.ProcessingMode;
    // A negative timeout leaves the member out of the request.
    if (info.Timeout >= 0)
        request["timeout"] = info.Timeout;
    // A part of a piece: one piece counted in pieces, sold or returned in part.
    if (info.PartNumerator > 0 && info.PartDenominator > 0 && (info.PlannedStatus == 2 || info.PlannedStatus == 4)
        && info.Qty == TCurrency::FromUnits(TCurrency::Scale) && info.MeasureUnit == 0) {
        TJson::Set(request, u"part.numerator", info.PartNumerator);
        TJson::Set(request, u"part.denominator", info.PartDenominator);
    }
    // Execute runs this reader for any answer that has a "result", even a nonzero one. So
    // checkResult may be filled while the call returns false. Members missing from the answer keep
    // their reset values.
    return Execute(std::move(request), [&checkResult](const TJsonValue &answer) {
        if (const TJsonValue *fnCheck = TJson::Find(answer, u"fnCheck")) {
            checkResult.CheckResult = TJson::ReadInt(*fnCheck, u"checkResult", -1);
            checkResult.MCIsValid = TJson::ReadFlag(*fnCheck, u"isValid");
            checkResult.Result2004 = TJson::ReadInt(*fnCheck, u"result", -1);
        }
        if (const TJsonValue *mcInfo = TJson::Find(answer, u"mcInfo")) {
            checkResult.MCType = TJson::ReadInt(*mcInfo, u"mcType", -1);
            checkResult.MCGoodsID = TJson::ReadText(*mcInfo, u"mcGoodsID");
        }
        checkResult.IsOfflineMode = TJson::ReadFlag(answer, u"isOfflineMode");
    });
}

// isCompleted is false unless the answer says otherwise. The online-check fields are filled only
// when the answer holds "onlineCheck".
bool TQZFRZorv740Protocol::GetMarkingCodeCheckResult(bool &isCompleted, TMarkingCodeOnlineCheckResult &checkResult,
                                                     TSessionEnd sessionEnd)
{
    // The optional values themselves stay as they were; only their flags say
    // whether this answer had them.
    isCompleted = false;
    checkResult.Result = -1;
    checkResult.Description.clear();
    checkResult.ProcessingResultExists = false;
    checkResult.MCCheckResultExists = false;
    checkResult.PlannedStatusCheckResultExists = false;
    checkResult.MCCheckResultRawExists = false;
    checkResult.CorrectedMCTypeExists = false;
    checkResult.CorrectedMCGoodsIDExists = false;
    checkResult.CorrectedProcessingModeExists = false;
    return Execute(NewRequest("GetMarkingCodeCheckResult", sessionEnd), [&](const TJsonValue &answer) {
        isCompleted = TJson::ReadFlag(answer, u"isCompleted");
        if (const TJsonValue *online = TJson::Find(answer, u"onlineCheck"))
            ReadOnlineCheck(*online, checkResult);
    });
}

bool TQZFRZorv740Protocol::AcceptMarkingCode(int &checkResultRaw, TSessionEnd sessionEnd)
{
    // Stays -1 when the exchange fails or the answer has no "mcCheckResultRaw".
    checkResultRaw = -1;
    return Execute(NewRequest("AcceptMarkingCode", sessionEnd), [&checkResultRaw](const TJsonValue &answer) {
        checkResultRaw = TJson::ReadInt(answer, u"mcCheckResultRaw", -1);
    });
}

// Like the two below, this sends a bare command; true means the answer's "result" was 0.
bool TQZFRZorv740Protocol::RejectMarkingCode(TSessionEnd sessionEnd)
{
    return Execute(NewRequest("RejectMarkingCode", sessionEnd));
}

bool TQZFRZorv740Protocol::AbortMarkingCodeChecking(TSessionEnd sessionEnd)
{
    return Execute(NewRequest("AbortMarkingCodeChecking", sessionEnd));
}

bool TQZFRZorv740Protocol::ClearMarkingCodeValidationTable(TSessionEnd sessionEnd)
{
    return Execute(NewRequest("ClearMarkingCodeValidationTable", sessionEnd));
}

// Sends the command "FnOfflineConfirm", with isForming always true and isAccept as given.
bool TQZFRZorv740Protocol::FnOfflineCrptReport(const QString &fileName, bool isAccept, TSessionEnd sessionEnd)
{
    TJsonValue request = NewRequest("FnOfflineConfirm", sessionEnd);
    request["filename"] = fileName.toStdString();
    request["isForming"] = true;
    request["isAccept"] = isAccept;
    return Execute(std::move(request));
}
