#pragma once

#include "common/DateTime.h"
#include "protocol/Json.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Life cycle of the fiscal drive.
enum TFnState { fnsReady, fnsFiscalMode, fnsPostFiscalMode, fnsClosed };

struct TDocQueue
{
    int Qty = 0;
    int FirstNum = 0;
    TDateTime FirstDateTime;
};

enum TFnDocumentType {
    fdtRegistration = 1,
    fdtReregistration = 11,
    fdtShiftOpen = 2,
    fdtReceipt = 3,
    fdtCorrection = 31,
    fdtSettlements = 21,
    fdtShiftClose = 5,
    fdtFnClose = 6,
};

// A fiscal document kept in the drive's archive, with the text the register
// printed for it.
struct TFnDocument
{
    int Num = 0;
    int Type = 0;
    TDateTime DateTime;
    QString FiscalSign;
    QString Text;
};

// A notification about a sold marked item, waiting for the marking operator.
struct TMarkingNotification
{
    int Num = 0;
    TDateTime DateTime;
    QByteArray Code;        // the marking code as sold
    int PlannedStatus = 0;
    qint64 Qty = 0;         // ten-thousandths
};

struct TFiscalDriveState
{
    // Texts of this many latest documents are kept; older numbers come back
    // as short archive documents.
    static constexpr int ArchiveTextLimit = 1000;
    // The drive's table of accepted codes holds this many, the oldest
    // dropped first; a longer code is no marking code it takes.
    static constexpr int ValidationTableLimit = 1000;
    static constexpr int MarkingCodeLimit = 256;

    TFnState State = fnsFiscalMode;
    QString FnNum;
    QString FnVer;
    QString FfdVer;
    TDateTime ExpiryDate;
    int Flags = 0;
    int LastDocNum = 0;
    TDateTime LastDocDateTime;
    TDocQueue UnsignedDocs;
    int RegistrationCount = 0;
    // The registrations in order, each in the "registrationInfo" form of
    // "GetRegistrationInfo" plus "fiscalDocNum" and "fiscalSign".
    QList<TJsonValue> Registrations;
    QMap<int, TFnDocument> Archive;
    QList<TMarkingNotification> Notifications;
    int LastNotificationNum = 0;
    // Marking codes checked and accepted for sale (the bytes as sent).
    QList<QByteArray> ValidationTable;

    bool IsRegistered() const { return RegistrationCount > 0 && !Registrations.isEmpty(); }
    const TJsonValue &CurrentRegistration() const { return Registrations.last(); }
    bool IsOffline() const;
    TDocQueue NotificationQueue() const;
    void AcceptCode(const QByteArray &code);
};
