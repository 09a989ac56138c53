#pragma once

#include "fiscal/RegPageData.h"
#include "fiscal/RegValidation.h"
#include "protocol/InfoRecords.h"

#include <optional>

// Why the register is not asked to register: the message, where the user
// is sent, and whether the page switches to re-registration.
struct TRegRefusal
{
    QString Message;
    std::optional<TRegField> Focus = std::nullopt;
    bool SelectText = false;
    bool SwitchToReregistration = false;

    bool operator==(const TRegRefusal &) const = default;
};

// The checks of a registration run against what the register answered, and
// the reasons a change implies.
class TRegRunChecks
{
public:
    // The drive must be ready for fiscalisation or in fiscal mode; a drive
    // that holds a registration can only be re-registered.
    static std::optional<TRegRefusal> CheckDrive(const TStatusInfo &status, TRegOperType operType);
    // A re-registration of a registered drive against its current
    // registration: same owner INN, registration number and factory number
    // (the one the page was filled with), no open shift, and no unsent
    // documents when an online register goes offline.
    static std::optional<TRegRefusal> CheckStored(const TStatusInfo &status, const TKKTRegistrationInfo &stored,
                                                  const TRegPageData &page, const QString &pageKktNum);
    // The reason code sent: 0 for a registration; for a re-registration of
    // a registered drive a change of the offline mode adds "Замена
    // оператора фискальных данных" and "Изменение версии ФФД" brings bits 1
    // and 6 along.
    static qint64 AdjustReasonCode(TRegOperType operType, const std::optional<TKKTRegistrationInfo> &stored,
                                   bool pageOffline, qint64 reasonCode);
};
