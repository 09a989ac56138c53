#pragma once

#include "emulator/RegisterState.h"

#include <QString>

// Payments of a receipt in hundredths, each within TMoney::Max (checked when
// read), so their sums cannot overflow.
struct TPayments
{
    qint64 Cash = 0;
    qint64 ECash = 0;
    qint64 Prepayment = 0;
    qint64 Credit = 0;
    qint64 Consideration = 0;
    qint64 Rounding = 0;
    qint64 Change = 0;

    qint64 NonCash() const { return ECash + Prepayment + Credit + Consideration; }
};

// The head of a fiscal document: its number, sign and time.
struct TFiscalDocHead
{
    int Num = 0;
    QString FiscalSign;
    TDateTime DateTime;
};

struct TCashierData
{
    QString Name;
    QString Inn;
};

// The texts of the documents the register prints, in its print markup.
class TFiscalDocuments
{
public:
    static QString ReceiptTypeName(int checkType);
    static QString TaxSystemName(int code);
    static QString TaxRateName(int taxCode);

    static QString ShiftReport(const TRegisterState &state, bool opening, const TFiscalDocHead &head,
                               const TCashierData &cashier);
    static QString CashDocument(const TRegisterState &state, bool bring, qint64 sum, const TCashierData &cashier);
    static QString Receipt(const TRegisterState &state, const TReceiptState &receipt, const TPayments &payments,
                           const TFiscalDocHead &head, const QString &qrData, const QString &addHeadInfo,
                           const QString &addInfo);
    static QString RegistrationReport(const TRegisterState &state, const TJsonValue &registration,
                                      const TFiscalDocHead &head, bool reregistration);
    static QString SettlementsReport(const TRegisterState &state, const TFiscalDocHead &head,
                                     const TCashierData &cashier);
    static QString FnCloseReport(const TRegisterState &state, const TFiscalDocHead &head, const TCashierData &cashier,
                                 const QString &address, const QString &location);
    // Report code 1: the current shift from the drive's counters; 2: the
    // drive's registers since the registration.
    static QString XReport(const TRegisterState &state, int reportCode);
    // A document of the archive whose text the register no longer keeps.
    static QString ArchiveDocument(const TRegisterState &state, int num);
    static QString Copy(const QString &documentText);
    static QString Slip(const TRegisterState &state, const QString &title, const QStringList &lines);
};
