#include "emulator/InfoCommandSet.h"

#include "emulator/CommandDispatcher.h"
#include "emulator/RegisterDateTexts.h"

namespace {

// The drive's registration counter is spelled with a Cyrillic capital Es.
constexpr char RegistrationCountKey[] = "registration\u0421ount";

std::string Text(const QString &value)
{
    return value.toStdString();
}

std::string Text(TDateTime value)
{
    return TRegisterDateTexts::DateTimeText(value).toStdString();
}

std::string NowText(const TRegisterState &state)
{
    return Text(TDateTime::FromQDateTime(state.Now()));
}

TJsonValue Totals(const TCheckTotals &totals)
{
    return {{"cash", totals.Cash},
            {"ecash", totals.ECash},
            {"prepayment", totals.Prepayment},
            {"credit", totals.Credit},
            {"consideration", totals.Consideration},
            {"qty", totals.Qty}};
}

TJsonValue Queue(const TDocQueue &queue)
{
    return {{"qty", queue.Qty}, {"firstNum", queue.FirstNum}, {"firstDateTime", Text(queue.FirstDateTime)}};
}

TJsonValue Storage(const TRegisterState &state, TVolume volume)
{
    return {{"total", state.Storage(volume).Total}, {"free", state.FreeKiB(volume)}};
}

void GetCommonInfo(TCommandContext &context)
{
    const TRegisterState &s = context.State;
    const TRegisterIdentity &id = s.Identity;
    TJsonValue &a = context.Answer;
    a["model"] = Text(id.Model);
    a["kktNum"] = Text(id.KktNum);
    a["fnNum"] = Text(s.FiscalDrive.FnNum);
    a["ffdFnVer"] = Text(s.FiscalDrive.FfdVer);
    a["ffdKktVer"] = Text(id.FfdKktVer);
    a["ffdTotalVer"] = Text(id.FfdTotalVer);
    a["mac"] = Text(id.Mac);
    a["programVer"] = Text(id.ProgramVer);
    a["programDate"] = Text(id.ProgramDate);
    a["protocolVer"] = Text(id.ProtocolVer);
    a["dateTime"] = NowText(s);
    a["crc"] = Text(id.Crc);
    a["cpl"] = TJsonValue::array();
    for (int value : id.Cpl)
        a["cpl"].push_back(value);
    a["dpl"] = id.Dpl;
    a["maxGoodsSum"] = id.MaxGoodsSum;
    a["maxCheckSum"] = id.MaxCheckSum;
    a["maxGoodsQty"] = id.MaxGoodsQty;
    a["wifi"] = {{"status", s.WiFi.Status}, {"build", Text(s.WiFi.Build)}, {"ver", Text(s.WiFi.Ver)}, {"mac", Text(s.WiFi.Mac)}};
}

void GetStatus(TCommandContext &context)
{
    const TRegisterState &s = context.State;
    TJsonValue &a = context.Answer;
    a["dateTime"] = NowText(s);
    a["kktNum"] = Text(s.Identity.KktNum);
    a["programDate"] = Text(s.Identity.ProgramDate);
    a["paperPresence"] = s.PaperPresence;
    a["lidIsClosed"] = s.LidIsClosed;

    TJsonValue shift = {{"isOpen", s.Shift.IsOpen},
                        {"is24Expired", s.IsShiftExpired()},
                        {"num", s.Shift.Num},
                        {"lastOpen", Text(s.Shift.LastOpen)},
                        {"cash", s.Shift.Cash},
                        {"bring", s.Shift.Bring},
                        {"withdraw", s.Shift.Withdraw}};
    for (std::size_t i = 0; i < s.Shift.Check.size(); ++i)
        shift["check" + std::to_string(i)] = Totals(s.Shift.Check[i]);
    a["shiftInfo"] = std::move(shift);

    a["checkInfo"] = {{"status", s.Receipt.Status},
                      {"num", s.Receipt.Num},
                      {"goodsQty", s.Receipt.Positions.size()},
                      {"sum", s.Receipt.Sum()},
                      {"checkType", s.Receipt.CheckType}};

    const TFiscalDriveState &fn = s.FiscalDrive;
    a["fnInfo"] = {{"status", s.FnStatusCode()},
                   {"fnNum", Text(fn.FnNum)},
                   {"fnVer", Text(fn.FnVer)},
                   {"expiryDate", Text(fn.ExpiryDate)},
                   {"flags", fn.Flags},
                   {RegistrationCountKey, fn.RegistrationCount},
                   {"lastDoc", {{"num", fn.LastDocNum}, {"dateTime", Text(fn.LastDocDateTime)}}},
                   {"unsignedDocs", Queue(fn.UnsignedDocs)},
                   {"unsignedNotifications", Queue(fn.NotificationQueue())}};
    a["flashBase"] = Storage(s, TVolume::Base);
    a["extBase"] = Storage(s, TVolume::Ext);
}

void GetCounters(TCommandContext &context)
{
    context.Answer["shiftNum"] = context.State.Shift.Num;
}

void GetDateTime(TCommandContext &context)
{
    context.Answer["dateTime"] = NowText(context.State);
}

void SetDateTime(TCommandContext &context)
{
    const TJsonValue *value = TJson::Find(context.Request, u"dateTime");
    const std::optional<TDateTime> parsed =
        value && value->is_string() ? TRegisterDateTexts::ParseDateTime(TJson::AsText(*value)) : std::nullopt;
    if (!parsed || parsed->IsZero())
        return context.Refuse(TRefusals::BadParameter(QStringLiteral("dateTime")));
    context.State.SetNow(parsed->ToQDateTime());
    context.StateChanged = true;
}

} // namespace

void TInfoCommandSet::Register(TCommandDispatcher &dispatcher)
{
    dispatcher.Register(QStringLiteral("GetCommonInfo"), GetCommonInfo);
    dispatcher.Register(QStringLiteral("GetStatus"), GetStatus);
    dispatcher.Register(QStringLiteral("GetCounters"), GetCounters);
    dispatcher.Register(QStringLiteral("GetDateTime"), GetDateTime);
    dispatcher.Register(QStringLiteral("SetDateTime"), SetDateTime);
}
