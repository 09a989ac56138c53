#pragma once

#include "common/DateTime.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>

// Life cycle of the fiscal drive.
enum TFnState { fnsReady, fnsFiscalMode, fnsPostFiscalMode, fnsClosed };

struct TRegisterUser
{
    QString Login;
    QString Password;
};

// Totals of one receipt type within a shift; money in hundredths.
struct TCheckTotals
{
    qint64 Cash = 0;
    qint64 ECash = 0;
    qint64 Prepayment = 0;
    qint64 Credit = 0;
    qint64 Consideration = 0;
    int Qty = 0;
};

struct TShiftState
{
    bool IsOpen = false;
    int Num = 0;                    // last opened shift
    TDateTime LastOpen;
    qint64 Cash = 0;
    qint64 Bring = 0;
    qint64 Withdraw = 0;
    std::array<TCheckTotals, 8> Check{}; // indexed by receipt type
};

struct TReceiptState
{
    int Status = 0;                 // 0 none, 1 open, 2 closed but not printed
    int Num = 0;
    int GoodsQty = 0;
    qint64 Sum = 0;
    int CheckType = 0;
};

struct TDocQueue
{
    int Qty = 0;
    int FirstNum = 0;
    TDateTime FirstDateTime;
};

struct TFiscalDriveState
{
    TFnState State = fnsFiscalMode;
    QString FnNum;
    QString FnVer;
    QString FfdVer;
    TDateTime ExpiryDate;
    int Flags = 0;
    int LastDocNum = 0;
    TDateTime LastDocDateTime;
    TDocQueue UnsignedDocs;
    TDocQueue UnsignedNotifications;
    int RegistrationCount = 0;
};

struct TStorageState
{
    qint64 Total = 0;
    qint64 Free = 0;
};

struct TWiFiModule
{
    int Status = 0;
    QString Build;
    QString Ver;
    QString Mac;
};

struct TRegisterIdentity
{
    QString Model;
    QString KktNum;
    QString Mac;
    QString ProgramVer;
    TDateTime ProgramDate;
    QString ProtocolVer;
    QString Crc;
    QString FfdKktVer;
    QString FfdTotalVer;
    QList<int> Cpl;
    int Dpl = 0;
    qint64 MaxGoodsSum = 0;
    qint64 MaxCheckSum = 0;
    int MaxGoodsQty = 0;
};

// Everything the stand-in register remembers. A default-constructed state is
// a registered register in fiscal mode with a closed shift.
struct TRegisterState
{
    TRegisterState();

    TRegisterIdentity Identity;
    TWiFiModule WiFi;
    QString ConnectionPassword;
    QList<TRegisterUser> Users;
    qint64 ClockOffsetSecs = 0;     // register clock minus the host clock
    bool PaperPresence = true;
    bool LidIsClosed = true;
    TShiftState Shift;
    TReceiptState Receipt;
    TFiscalDriveState FiscalDrive;
    TStorageState FlashBase;
    TStorageState ExtBase;

    const TRegisterUser *FindUser(const QString &login) const;
    // Adds the user when the login is new.
    void SetUserPassword(const QString &login, const QString &password);

    QDateTime Now() const;
    void SetNow(const QDateTime &registerTime);
    bool IsShiftExpired() const;

    // Firmware released from this day on numbers the drive states 0..3,
    // older firmware 1, 3, 7, 15.
    static TDateTime NewFnNumberingDate();
    bool UsesNewFnNumbering() const;
    int FnStatusCode() const;
    // Switches between a current firmware and an old one (old numbering).
    void SetLegacyFirmware(bool legacy);
};
