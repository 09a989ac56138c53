/*
 * Runs the checks made before a registration or re-registration and adjusts the reason code to be
 * sent. CheckDrive refuses on the drive's state and on registering a drive that already holds
 * registrations. CheckStored compares the page with the registration stored in the drive and with
 * the shift state. AdjustReasonCode sets the reason bits that follow from the change. Each check
 * returns its first refusal, or nullopt when the operation may go on.
 */
#include "fiscal/RegRunChecks.h"

#include "common/FFDReregFNReasons.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int OfdChangeBit = 1;
constexpr int KktModelVersionBit = 6;
constexpr int FfdVersionBit = 21;

} // namespace

std::optional<TRegRefusal> TRegRunChecks::CheckDrive(const TStatusInfo &status, TRegOperType operType)
{
    const TFNInfo &fn = status.FNInfo;
    // Only a drive waiting for fiscalization or in fiscal mode passes.
    if (fn.Status != fsReadyForFiscalization && fn.Status != fsFiscalMode)
        return TRegRefusal{
            u"Текущее состояние ФН не позволяет выполнить операцию регистрации или перерегистрации"_s};
    // A plain registration on a drive with registrations is refused; a re-registration on a drive
    // with none passes this check.
    if (fn.RegistrationCount > 0 && operType == rotRegistration)
        return TRegRefusal{u"Поскольку ФН уже содержит информацию о регистрации,\r\n"
                           u"то необходимо выполнять операцию перерегистрации\r\n"
                           u"с указанием соответствующей причины"_s,
                           rfReasons, false, true};
    return std::nullopt;
}

std::optional<TRegRefusal> TRegRunChecks::CheckStored(const TStatusInfo &status, const TKKTRegistrationInfo &stored,
                                                      const TRegPageData &page, const QString &pageKktNum)
{
    // The checks run in order: owner INN, registration number, factory number, open shift, unsent
    // documents. The first mismatch is the refusal returned.
    if (stored.OwnerInn != page.OwnerInn)
        return TRegRefusal{u"Невозможно выполнить операцию с указанным \"ИНН пользователя\", поскольку текущая "
                           u"регистрация ФН выполнена с другим ИНН:\r\n\r\n"_s +
                               stored.OwnerInn,
                           rfOwnerInn, true};
    if (stored.KktRegNum != page.RegNum)
        return TRegRefusal{u"Невозможно выполнить операцию с указанным регистрационным номером ККТ, поскольку "
                           u"текущая регистрация ФН выполнена с другим номером:\r\n\r\n"_s +
                               stored.KktRegNum,
                           rfRegNum, true};
    if (stored.KktNum != pageKktNum)
        return TRegRefusal{u"Невозможно выполнить операцию с указанным заводским номером ККТ, поскольку текущая "
                           u"регистрация ФН выполнена с другим заводским номером:\r\n\r\n"_s +
                           stored.KktNum};
    if (status.ShiftInfo.IsOpen)
        return TRegRefusal{u"На ККТ открыта кассовая смена. Необходимо закрыть смену."_s};
    const TFNInfo &fn = status.FNInfo;
    // Unsent documents or notifications block only a switch from online to offline mode.
    if (!stored.KktMode.Offline && page.KktMode.Offline &&
        (fn.UnsignedDocs_Qty > 0 || fn.UnsignedNotifications_Qty > 0))
        return TRegRefusal{u"На ККТ присутствуют неотправленные документы"_s, std::nullopt, false, true};
    return std::nullopt;
}

qint64 TRegRunChecks::AdjustReasonCode(TRegOperType operType, const std::optional<TKKTRegistrationInfo> &stored,
                                       bool pageOffline, qint64 reasonCode)
{
    // A registration always sends code 0, whatever reasons were checked.
    if (operType == rotRegistration)
        return 0;
    // Without a stored registration, the code goes out unchanged.
    if (!stored)
        return reasonCode;
    // Any change of the offline mode, in either direction, sets the OFD-change reason.
    if (stored->KktMode.Offline != pageOffline)
        TFFDReregFNReason::SetReasonEnabled(OfdChangeBit, true, reasonCode);
    // For example, a code with only bit 21 set leaves with bits 1, 6 and 21 set.
    if (TFFDReregFNReason::ReasonIsEnabled(FfdVersionBit, reasonCode)) {
        TFFDReregFNReason::SetReasonEnabled(OfdChangeBit, true, reasonCode);
        TFFDReregFNReason::SetReasonEnabled(KktModelVersionBit, true, reasonCode);
    }
    return reasonCode;
}
