/*
 * Maps between the registration record and the page's plain values. RegPageTextFields lists the
 * text members by pointer, so Trim handles them all in one loop. ListedReasonBits gives the reason
 * bits the page offers. FromRecord turns the record's reason code into the checked listed bits and
 * copies the fields. ToRecord rebuilds the code from the checked bits only and copies the fields
 * back.
 */
#include "fiscal/RegPageData.h"

#include "common/FFDReregFNReasons.h"

// The ports, tax systems and mode are not text and are left out. A new text member of TRegPageData
// is trimmed only once it is added here.
const QList<QString TRegPageData::*> RegPageTextFields = {
    &TRegPageData::CashierName, &TRegPageData::CashierInn, &TRegPageData::OwnerName, &TRegPageData::OwnerInn,
    &TRegPageData::RegNum,      &TRegPageData::AutomatNum, &TRegPageData::Address,   &TRegPageData::Location,
    &TRegPageData::SenderEmail, &TRegPageData::SiteFns,    &TRegPageData::OfdInn,    &TRegPageData::OfdName,
    &TRegPageData::OfdUrl,      &TRegPageData::OismUrl,
};

QList<int> TRegPageMapping::ListedReasonBits()
{
    QList<int> bits;
    // The collection's order gives the page's list order.
    const TFFDReregFNReasonCollection reasons;
    for (const TFFDReregFNReason &reason : reasons.Items())
        if (reason.BitNum() != 15 && reason.BitNum() != 16)
            bits.append(reason.BitNum());
    return bits;
}

TRegPageData TRegPageMapping::FromRecord(const TKKTRegistrationInfo &record)
{
    TRegPageData page;
    // Bits 15 and 16 are never checked here. Since ToRecord builds the code from CheckedReasons
    // alone, a record carrying them loses them on a round trip through the page.
    for (int bit : ListedReasonBits())
        if (TFFDReregFNReason::ReasonIsEnabled(bit, record.ReasonCode))
            page.CheckedReasons.append(bit);
    page.CashierName = record.CashierName;
    page.CashierInn = record.CashierInn;
    page.OwnerInn = record.OwnerInn;
    page.OwnerName = record.OwnerName;
    page.RegNum = record.KktRegNum;
    page.Address = record.KktAddress;
    page.SenderEmail = record.SenderEmail;
    page.Location = record.KktLocation;
    page.TaxSystems = record.TaxSystems;
    // ENVD is cleared in both directions, so the page never holds it and the record never gets it.
    page.TaxSystems.ENVD = false;
    page.SiteFns = record.SiteFNS;
    page.KktMode = record.KktMode;
    // For example, with the automatic mode off, the automat number is emptied even when the record
    // holds one.
    page.AutomatNum = record.KktMode.AutomatMode ? record.AutomatNum : QString();
    page.OfdName = record.OfdName;
    page.OfdInn = record.OfdInn;
    page.OismUrl = record.OismUrl;
    page.OismPort = record.OismPort;
    page.OfdUrl = record.OfdUrl;
    page.OfdPort = record.OfdPort;
    return page;
}

void TRegPageMapping::ToRecord(const TRegPageData &page, const QDateTime &now, TKKTRegistrationInfo &record)
{
    record.ReasonCode = TFFDReregFNReason::GetReasonCode(page.CheckedReasons);
    record.RegistrationDateTime = TDateTime::FromQDateTime(now);
    record.KktRegNum = page.RegNum;
    // The factory number is cleared, and callers set it afterwards.
    record.KktNum.clear();
    record.OwnerName = page.OwnerName;
    record.OwnerInn = page.OwnerInn;
    record.KktAddress = page.Address;
    record.KktLocation = page.Location;
    record.SenderEmail = page.SenderEmail;
    record.TaxSystems = page.TaxSystems;
    record.TaxSystems.ENVD = false;
    record.KktMode = page.KktMode;
    // The automat number is copied as it stands; only FromRecord empties it outside the automatic
    // mode.
    record.AutomatNum = page.AutomatNum;
    record.CashierName = page.CashierName;
    record.CashierInn = page.CashierInn;
    record.SiteFNS = page.SiteFns;
    record.OfdName = page.OfdName;
    record.OfdInn = page.OfdInn;
    record.OfdUrl = page.OfdUrl;
    record.OismUrl = page.OismUrl;
    record.OfdPort = page.OfdPort;
    record.OismPort = page.OismPort;
    // The additional attribute name and value are cleared on each collection.
    record.OrAttrName.clear();
    record.OrAttrValue.clear();
}

void TRegPageMapping::Trim(TRegPageData &page)
{
    // Each member pointer selects one text field, so the same loop trims all of them.
    for (QString TRegPageData::*field : RegPageTextFields)
        page.*field = (page.*field).trimmed();
}
