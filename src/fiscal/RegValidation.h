#pragma once

#include "fiscal/RegPageData.h"

#include <QString>

#include <optional>

// The controls of the registration page a check can point the user to.
enum TRegField {
    rfReasons,
    rfCashierName,
    rfCashierInn,
    rfRegNum,
    rfOwnerName,
    rfOwnerInn,
    rfAddress,
    rfLocation,
    rfAutomatNum,
    rfOfdName,
    rfOfdInn,
    rfOsn,
    rfSiteFns,
    rfSenderEmail,
};

// Why the page cannot be used: the message, the field to focus and whether
// its whole text is selected.
struct TRegFailure
{
    QString Message;
    TRegField Field = rfReasons;
    bool SelectText = false;

    bool operator==(const TRegFailure &) const = default;
};

class TRegValidation
{
public:
    // The first failing check of the page, in the order the user is told;
    // none when the page is valid. Offline, the data operator, the tax
    // service's site and the e-mail are optional.
    static std::optional<TRegFailure> Validate(const TRegPageData &page, TRegOperType operType);
};
