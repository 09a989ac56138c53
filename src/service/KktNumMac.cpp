/*
 * Checks a register's serial number and MAC address for writing, warns about fiscal drive states
 * and picks or derives the MAC to write. Each check returns empty text when the value passes,
 * otherwise the message to show.
 */
#include "service/KktNumMac.h"

#include "common/AppHelper.h"
#include "common/CommonHelper.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MinKktNumLength = 6;
constexpr int MaxKktNumLength = 14;
constexpr int MinDerivingLength = 7;

} // namespace

QString TKktNumMac::LengthHint()
{
    // Gives "от 6 до 14 цифровых символов".
    return u"от %1 до %2 цифровых символов"_s.arg(MinKktNumLength).arg(MaxKktNumLength);
}

QString TKktNumMac::KktNumError(const QString &kktNum)
{
    if (kktNum.isEmpty())
        return u"Не указан заводской номер ККТ"_s;
    // Example: "12345" fails on length and "12345A" on its letter; both get the same message with
    // the length hint.
    if (kktNum.size() < MinKktNumLength || kktNum.size() > MaxKktNumLength || !TCommonHelper::StrIsOnlyDigits(kktNum))
        return u"Заводской номер ККТ должен содержать "_s + LengthHint();
    return {};
}

QString TKktNumMac::MacError(const QString &mac)
{
    if (mac.isEmpty())
        return u"Не указан MAC адрес"_s;
    if (!TCommonHelper::CheckMAC(mac))
        return u"Указан некорректный MAC адрес"_s;
    return {};
}

QString TKktNumMac::FnStateWarning(TFNStatus status)
{
    // fsReadyForFiscalization, and any state this switch does not name, give empty text, meaning
    // no warning.
    switch (status) {
    case fsFiscalMode:
        return u"На ККТ уже выполнена регистрация. ФН в фискальном режиме."_s;
    case fsPostFiscalMode:
        return u"ФН в постфискальном режиме (идет передача ФД в ОФД)"_s;
    case fsClosed:
        return u"ФН закрыт. Только чтение данных из архива."_s;
    case fsUnknown:
        return u"ФН не обнаружен или неизвестное состояние ФН"_s;
    case fsReadyForFiscalization:
        break;
    }
    return {};
}

QString TKktNumMac::MacForNumberWrite(const TCommonInfo &info, const QString &newKktNum)
{
    // The register's wired MAC comes first, then its Wi-Fi MAC; only when both are empty is one
    // derived from the new serial number.
    if (!info.Mac.isEmpty())
        return info.Mac;
    if (!info.WiFi_mac.isEmpty())
        return info.WiFi_mac;
    return TAppHelper::CalcMac(newKktNum.toLongLong());
}

QString TKktNumMac::FactoryMac(const QString &kktNum)
{
    // Numbers shorter than 7 characters, or with anything but digits, derive no MAC and give empty
    // text.
    if (kktNum.size() < MinDerivingLength || !TCommonHelper::StrIsOnlyDigits(kktNum))
        return {};
    return TAppHelper::CalcMac(kktNum.toLongLong());
}
