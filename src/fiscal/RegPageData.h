#pragma once

#include "protocol/RegistrationInfo.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The operation the registration page prepares; the index of its list and
// the value kept as "RegOperType" in registration files.
enum TRegOperType { rotRegistration = 0, rotReregistration = 1 };

// What the registration page shows, as plain values: the page's side of
// the registration record.
struct TRegPageData
{
    QList<int> CheckedReasons; // bit numbers, in list order
    QString CashierName;
    QString CashierInn;
    QString OwnerInn;
    QString OwnerName;
    QString RegNum;
    QString Address;
    QString SenderEmail;
    QString Location;
    TKKTRegistrationTaxSystems TaxSystems; // ENVD is never set
    QString SiteFns;
    TKKTRegistrationMode KktMode;
    QString AutomatNum; // empty unless AutomatMode
    QString OfdName;
    QString OfdInn;
    QString OismUrl;
    int OismPort = 0;
    QString OfdUrl;
    int OfdPort = 0;

    bool operator==(const TRegPageData &) const = default;
};

// The text fields of the page, each with its member; the run trims them all.
extern const QList<QString TRegPageData::*> RegPageTextFields;

class TRegPageMapping
{
public:
    // The bit numbers the page lists, in order: every reason except the
    // paying-agent pair (15, 16).
    static QList<int> ListedReasonBits();
    // The page filled from a record: the listed reasons set in its code,
    // no ENVD, no automat number without the automatic mode.
    static TRegPageData FromRecord(const TKKTRegistrationInfo &record);
    // The page copied into the record; the date is the moment of
    // collection, the factory number and the additional attribute are
    // emptied (callers set the number).
    static void ToRecord(const TRegPageData &page, const QDateTime &now, TKKTRegistrationInfo &record);
    static void Trim(TRegPageData &page);
};
