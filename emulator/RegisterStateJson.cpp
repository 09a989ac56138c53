#include "emulator/RegisterStateJson.h"

#include "emulator/RegisterDateTexts.h"

namespace {

// Walks the state once for both directions, so the file layout is written
// down in one place only.
class TStateMapper
{
public:
    TStateMapper(TJsonValue &json, bool writing) : FJson(json), FWriting(writing) {}

    bool Writing() const { return FWriting; }
    const QString &Error() const { return FError; }

    void Field(const char *key, QString &value)
    {
        if (FWriting)
            FJson[key] = value.toStdString();
        else if (const TJsonValue *member = Member(key))
            value = TJson::AsText(*member);
    }

    void Field(const char *key, qint64 &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = Convert(key, [&] { return TJson::AsInt64(*member); }, value);
    }

    void Field(const char *key, int &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = Convert(key, [&] { return TJson::AsInt(*member); }, value);
    }

    void Field(const char *key, bool &value)
    {
        if (FWriting)
            FJson[key] = value;
        else if (const TJsonValue *member = Member(key))
            value = TJson::AsFlag(*member);
    }

    void Field(const char *key, TDateTime &value)
    {
        if (FWriting) {
            FJson[key] = TRegisterDateTexts::DateTimeText(value).toStdString();
        } else if (const TJsonValue *member = Member(key)) {
            if (const auto parsed = TRegisterDateTexts::ParseDateTime(TJson::AsText(*member)))
                value = *parsed;
            else
                Fail(key, QStringLiteral("not a date-time"));
        }
    }

    void Field(const char *key, QList<int> &values)
    {
        if (FWriting) {
            TJsonValue array = TJsonValue::array();
            for (int value : values)
                array.push_back(value);
            FJson[key] = std::move(array);
        } else if (const TJsonValue *member = Member(key)) {
            if (!member->is_array())
                return Fail(key, QStringLiteral("not an array"));
            values.clear();
            for (const TJsonValue &item : *member)
                values.append(Convert(key, [&] { return TJson::AsInt(item); }, 0));
        }
    }

    void Field(const char *key, TFnState &value)
    {
        int code = value;
        Field(key, code);
        if (code < fnsReady || code > fnsClosed)
            return Fail(key, QStringLiteral("unknown fiscal drive state"));
        value = static_cast<TFnState>(code);
    }

    template <typename TMapFn>
    void Object(const char *key, TMapFn map)
    {
        if (FWriting) {
            TJsonValue child = TJsonValue::object();
            TStateMapper nested(child, true);
            map(nested);
            FJson[key] = std::move(child);
            return;
        }
        const TJsonValue *member = Member(key);
        if (!member)
            return;
        if (!member->is_object())
            return Fail(key, QStringLiteral("not an object"));
        TJsonValue child = *member;
        TStateMapper nested(child, false);
        map(nested);
        if (!nested.FError.isEmpty())
            FError = QString::fromUtf8(key) + QLatin1Char('.') + nested.FError;
    }

    // An array of objects; reading replaces the whole list.
    template <typename TItem, typename TMapFn>
    void Objects(const char *key, QList<TItem> &items, TMapFn map)
    {
        if (FWriting) {
            TJsonValue array = TJsonValue::array();
            for (TItem &item : items) {
                TJsonValue child = TJsonValue::object();
                TStateMapper nested(child, true);
                map(nested, item);
                array.push_back(std::move(child));
            }
            FJson[key] = std::move(array);
            return;
        }
        const TJsonValue *member = Member(key);
        if (!member)
            return;
        if (!member->is_array())
            return Fail(key, QStringLiteral("not an array"));
        items.clear();
        for (const TJsonValue &element : *member) {
            if (!element.is_object())
                return Fail(key, QStringLiteral("not an array of objects"));
            TJsonValue child = element;
            TStateMapper nested(child, false);
            TItem item;
            map(nested, item);
            if (!nested.FError.isEmpty())
                FError = QString::fromUtf8(key) + QLatin1Char('.') + nested.FError;
            items.append(item);
        }
    }

private:
    const TJsonValue *Member(const char *key) const
    {
        const auto it = FJson.find(key);
        return it == FJson.end() ? nullptr : &*it;
    }

    template <typename TValue, typename TConvertFn>
    TValue Convert(const char *key, TConvertFn convert, TValue fallback)
    {
        try {
            return static_cast<TValue>(convert());
        } catch (const EConvertError &) {
            Fail(key, QStringLiteral("number out of range"));
            return fallback;
        }
    }

    void Fail(const char *key, const QString &what)
    {
        if (FError.isEmpty())
            FError = QString::fromUtf8(key) + QStringLiteral(": ") + what;
    }

    TJsonValue &FJson;
    bool FWriting;
    QString FError;
};

void MapTotals(TStateMapper &m, TCheckTotals &totals)
{
    m.Field("cash", totals.Cash);
    m.Field("ecash", totals.ECash);
    m.Field("prepayment", totals.Prepayment);
    m.Field("credit", totals.Credit);
    m.Field("consideration", totals.Consideration);
    m.Field("qty", totals.Qty);
}

void MapQueue(TStateMapper &m, TDocQueue &queue)
{
    m.Field("qty", queue.Qty);
    m.Field("firstNum", queue.FirstNum);
    m.Field("firstDateTime", queue.FirstDateTime);
}

void MapStorage(TStateMapper &m, TStorageState &storage)
{
    m.Field("total", storage.Total);
    m.Field("free", storage.Free);
}

void MapState(TStateMapper &m, TRegisterState &s)
{
    m.Object("identity", [&](TStateMapper &o) {
        TRegisterIdentity &id = s.Identity;
        o.Field("model", id.Model);
        o.Field("kktNum", id.KktNum);
        o.Field("mac", id.Mac);
        o.Field("programVer", id.ProgramVer);
        o.Field("programDate", id.ProgramDate);
        o.Field("protocolVer", id.ProtocolVer);
        o.Field("crc", id.Crc);
        o.Field("ffdKktVer", id.FfdKktVer);
        o.Field("ffdTotalVer", id.FfdTotalVer);
        o.Field("cpl", id.Cpl);
        o.Field("dpl", id.Dpl);
        o.Field("maxGoodsSum", id.MaxGoodsSum);
        o.Field("maxCheckSum", id.MaxCheckSum);
        o.Field("maxGoodsQty", id.MaxGoodsQty);
    });
    m.Object("wifi", [&](TStateMapper &o) {
        o.Field("status", s.WiFi.Status);
        o.Field("build", s.WiFi.Build);
        o.Field("ver", s.WiFi.Ver);
        o.Field("mac", s.WiFi.Mac);
    });
    m.Field("connectionPassword", s.ConnectionPassword);
    m.Objects("users", s.Users, [](TStateMapper &o, TRegisterUser &user) {
        o.Field("login", user.Login);
        o.Field("password", user.Password);
    });
    m.Field("clockOffsetSecs", s.ClockOffsetSecs);
    m.Field("paperPresence", s.PaperPresence);
    m.Field("lidIsClosed", s.LidIsClosed);
    m.Object("shift", [&](TStateMapper &o) {
        o.Field("isOpen", s.Shift.IsOpen);
        o.Field("num", s.Shift.Num);
        o.Field("lastOpen", s.Shift.LastOpen);
        o.Field("cash", s.Shift.Cash);
        o.Field("bring", s.Shift.Bring);
        o.Field("withdraw", s.Shift.Withdraw);
        for (std::size_t i = 0; i < s.Shift.Check.size(); ++i) {
            const std::string key = "check" + std::to_string(i);
            o.Object(key.c_str(), [&](TStateMapper &t) { MapTotals(t, s.Shift.Check[i]); });
        }
    });
    m.Object("receipt", [&](TStateMapper &o) {
        o.Field("status", s.Receipt.Status);
        o.Field("num", s.Receipt.Num);
        o.Field("goodsQty", s.Receipt.GoodsQty);
        o.Field("sum", s.Receipt.Sum);
        o.Field("checkType", s.Receipt.CheckType);
    });
    m.Object("fiscalDrive", [&](TStateMapper &o) {
        TFiscalDriveState &fn = s.FiscalDrive;
        o.Field("state", fn.State);
        o.Field("fnNum", fn.FnNum);
        o.Field("fnVer", fn.FnVer);
        o.Field("ffdVer", fn.FfdVer);
        o.Field("expiryDate", fn.ExpiryDate);
        o.Field("flags", fn.Flags);
        o.Field("lastDocNum", fn.LastDocNum);
        o.Field("lastDocDateTime", fn.LastDocDateTime);
        o.Object("unsignedDocs", [&](TStateMapper &q) { MapQueue(q, fn.UnsignedDocs); });
        o.Object("unsignedNotifications", [&](TStateMapper &q) { MapQueue(q, fn.UnsignedNotifications); });
        o.Field("registrationCount", fn.RegistrationCount);
    });
    m.Object("flashBase", [&](TStateMapper &o) { MapStorage(o, s.FlashBase); });
    m.Object("extBase", [&](TStateMapper &o) { MapStorage(o, s.ExtBase); });
}

} // namespace

TJsonValue TRegisterStateJson::ToJson(const TRegisterState &state)
{
    TJsonValue json = TJsonValue::object();
    TRegisterState copy = state;
    TStateMapper mapper(json, true);
    MapState(mapper, copy);
    return json;
}

std::optional<TRegisterState> TRegisterStateJson::FromJson(const TJsonValue &json, QString *error)
{
    if (!json.is_object()) {
        if (error)
            *error = QStringLiteral("the state is not a JSON object");
        return std::nullopt;
    }
    TJsonValue source = json;
    TRegisterState state;
    TStateMapper mapper(source, false);
    MapState(mapper, state);
    if (!mapper.Error().isEmpty()) {
        if (error)
            *error = mapper.Error();
        return std::nullopt;
    }
    return state;
}
