/*
 * Handlers for the information commands and for setting the clock, registered by name with the
 * dispatcher. Each read handler builds its answer with TAnswerWriter from TRegisterState in a
 * fixed member order and stores the finished text in context.AnswerText. SetDateTime instead
 * parses the request, moves the register's clock and marks the state changed. All times in answers
 * come from the register's own clock through Now.
 */
#include "emulator/InfoCommandSet.h"

#include "emulator/AnswerWriter.h"
#include "emulator/CommandDispatcher.h"
#include "emulator/RegisterDateTexts.h"

namespace {

// The drive's registration counter is spelled with a Cyrillic capital Es.
constexpr char RegistrationCountKey[] = "registration\u0421ount";

// Clients poll these answers all the time: they are written straight as
// text, members in the register's order.

void WriteTotals(TAnswerWriter &a, std::string_view key, const TCheckTotals &totals)
{
    // Writes one receipt type's payment totals and count as a nested object under key; the order
    // of the calls is the order of the members in the answer.
    a.BeginObject(key)
        .Int("cash", totals.Cash)
        .Int("ecash", totals.ECash)
        .Int("prepayment", totals.Prepayment)
        .Int("credit", totals.Credit)
        .Int("consideration", totals.Consideration)
        .Int("qty", totals.Qty)
        .EndObject();
}

void WriteQueue(TAnswerWriter &a, std::string_view key, const TDocQueue &queue)
{
    // An empty queue, as NotificationQueue gives when there are no notifications, is written with
    // qty and firstNum 0 and a default date.
    a.BeginObject(key)
        .Int("qty", queue.Qty)
        .Int("firstNum", queue.FirstNum)
        .DateTime("firstDateTime", queue.FirstDateTime)
        .EndObject();
}

void WriteStorage(TAnswerWriter &a, std::string_view key, const TRegisterState &state, TVolume volume)
{
    a.BeginObject(key).Int("total", state.Storage(volume).Total).Int("free", state.FreeKiB(volume)).EndObject();
}

TDateTime Now(const TRegisterState &state)
{
    return TDateTime::FromQDateTime(state.Now());
}

void GetCommonInfo(TCommandContext &context)
{
    const TRegisterState &s = context.State;
    const TRegisterIdentity &id = s.Identity;
    TAnswerWriter a;
    // Members appear in the order of these calls; wifi is a nested object that the final EndObject
    // closes.
    a.Text("model", id.Model)
        .Text("kktNum", id.KktNum)
        .Text("fnNum", s.FiscalDrive.FnNum)
        .Text("ffdFnVer", s.FiscalDrive.FfdVer)
        .Text("ffdKktVer", id.FfdKktVer)
        .Text("ffdTotalVer", id.FfdTotalVer)
        .Text("mac", id.Mac)
        .Text("programVer", id.ProgramVer)
        .DateTime("programDate", id.ProgramDate)
        .Text("protocolVer", id.ProtocolVer)
        .DateTime("dateTime", Now(s))
        .Text("crc", id.Crc)
        .IntList("cpl", id.Cpl)
        .Int("dpl", id.Dpl)
        .Int("maxGoodsSum", id.MaxGoodsSum)
        .Int("maxCheckSum", id.MaxCheckSum)
        .Int("maxGoodsQty", id.MaxGoodsQty)
        .BeginObject("wifi")
        .Int("status", s.WiFi.Status)
        .Text("build", s.WiFi.Build)
        .Text("ver", s.WiFi.Ver)
        .Text("mac", s.WiFi.Mac)
        .EndObject();
    context.AnswerText = std::move(a).Finish();
}

void GetStatus(TCommandContext &context)
{
    const TRegisterState &s = context.State;
    TAnswerWriter a;
    a.DateTime("dateTime", Now(s))
        .Text("kktNum", s.Identity.KktNum)
        .DateTime("programDate", s.Identity.ProgramDate)
        .Flag("paperPresence", s.PaperPresence)
        .Flag("lidIsClosed", s.LidIsClosed);

    const TShiftState &shift = s.Shift;
    // shiftInfo stays open across the loop below, so the eight check totals land inside it, and
    // the EndObject after the loop closes it.
    a.BeginObject("shiftInfo")
        .Flag("isOpen", shift.IsOpen)
        .Flag("is24Expired", s.IsShiftExpired())
        .Int("num", shift.Num)
        .DateTime("lastOpen", shift.LastOpen)
        .Int("cash", shift.Cash)
        .Int("bring", shift.Bring)
        .Int("withdraw", shift.Withdraw);
    static constexpr std::string_view CheckKeys[] = {"check0", "check1", "check2", "check3",
                                                     "check4", "check5", "check6", "check7"};
    // The static_assert ties the key list to the size of shift.Check, so resizing the array
    // without adding keys fails to compile.
    static_assert(std::size(CheckKeys) == std::tuple_size_v<decltype(shift.Check)>);
    for (std::size_t i = 0; i < shift.Check.size(); ++i)
        WriteTotals(a, CheckKeys[i], shift.Check[i]);
    a.EndObject();

    a.BeginObject("checkInfo")
        .Int("status", s.Receipt.Status)
        .Int("num", s.Receipt.Num)
        .Int("goodsQty", s.Receipt.Positions.size())
        .Int("sum", s.Receipt.Sum())
        .Int("checkType", s.Receipt.CheckType)
        .EndObject();

    const TFiscalDriveState &fn = s.FiscalDrive;
    a.BeginObject("fnInfo")
        .Int("status", s.FnStatusCode())
        .Text("fnNum", fn.FnNum)
        .Text("fnVer", fn.FnVer)
        .DateTime("expiryDate", fn.ExpiryDate)
        .Int("flags", fn.Flags)
        .Int(RegistrationCountKey, fn.RegistrationCount)
        .BeginObject("lastDoc")
        .Int("num", fn.LastDocNum)
        .DateTime("dateTime", fn.LastDocDateTime)
        .EndObject();
    // Both queues are written inside fnInfo, before its closing EndObject.
    WriteQueue(a, "unsignedDocs", fn.UnsignedDocs);
    WriteQueue(a, "unsignedNotifications", fn.NotificationQueue());
    a.EndObject();

    WriteStorage(a, "flashBase", s, TVolume::Base);
    WriteStorage(a, "extBase", s, TVolume::Ext);
    context.AnswerText = std::move(a).Finish();
}

void GetCounters(TCommandContext &context)
{
    context.AnswerText = std::move(TAnswerWriter().Int("shiftNum", context.State.Shift.Num)).Finish();
}

void GetDateTime(TCommandContext &context)
{
    context.AnswerText = std::move(TAnswerWriter().DateTime("dateTime", Now(context.State))).Finish();
}

void SetDateTime(TCommandContext &context)
{
    // A missing dateTime, a non-string value, text that does not parse and a zero date all end in
    // the same BadParameter refusal, and the clock is left as it was.
    const TJsonValue *value = TJson::Find(context.Request, u"dateTime");
    const std::optional<TDateTime> parsed =
        value && value->is_string() ? TRegisterDateTexts::ParseDateTime(TJson::AsText(*value)) : std::nullopt;
    if (!parsed || parsed->IsZero())
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("dateTime")));
    // StateChanged is set only after the clock has moved, so a refused request leaves the state
    // unmarked.
    context.State.SetNow(parsed->ToQDateTime());
    context.StateChanged = true;
}

} // namespace

// Each handler is registered under the exact command name that clients send.
void TInfoCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("GetCommonInfo"), GetCommonInfo);
    dispatcher.Register(QStringLiteral("GetStatus"), GetStatus);
    dispatcher.Register(QStringLiteral("GetCounters"), GetCounters);
    dispatcher.Register(QStringLiteral("GetDateTime"), GetDateTime);
    dispatcher.Register(QStringLiteral("SetDateTime"), SetDateTime);
}
