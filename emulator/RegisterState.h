#pragma once

#include "common/DateTime.h"
#include "emulator/FiscalDriveState.h"
#include "emulator/RegisterFileSystem.h"
#include "emulator/SalesState.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct TRegisterUser
{
    QString Login;
    QString Password;
};

// A volume's size in KiB; what is free follows from the files on it.
struct TStorageState
{
    qint64 Total = 0;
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

// The configuration in effect: read from the configuration files at every
// start of the register, so written files count only after a restart.
struct TActiveConfig
{
    QString Head;
    QString Tile;
    int PaperWidth = 0;     // 0: 80 mm, else 57 mm
    int CashMode = 0;       // 0: the drawer is emptied when the shift closes
};

// The marking code whose check is in progress, from "CheckMarkingCode" to
// the cashier's decision.
struct TMarkingCheck
{
    bool Active = false;
    QByteArray Code;
    int PlannedStatus = 0;
    qint64 Qty = 0;
    int MeasureUnit = 0;
    int ProcessingMode = 0;
    int McType = 0;
    QString GoodsId;
    int FnCheckResult = 0;
    bool FnValid = false;
    bool Offline = false;
    int PollsLeft = 0;      // online polls answered "not completed" before the result
};

// What the printer, the drawer and the buzzer did, latest last.
struct TDeviceEvent
{
    QString Kind;           // "document", "text", "markup", "slip", "drawer", "beep"
    QString Text;
    TDateTime DateTime;
};

// Everything the stand-in register remembers. A default-constructed state is
// a registered register in fiscal mode with a closed shift.
struct TRegisterState
{
    static constexpr int DeviceLogLimit = 200;
    // Characters an entry of the device log keeps: the head of what was
    // printed, so a long text costs memory and state file no more than a
    // receipt does.
    static constexpr int DeviceLogTextLimit = 4096;
    static constexpr int JournalLimit = 1000;

    TRegisterState();

    TRegisterIdentity Identity;
    TWiFiModule WiFi;
    // The users and the connection password in effect (from the
    // configuration files at the last start).
    QString ConnectionPassword;
    QList<TRegisterUser> Users;
    TActiveConfig Config;
    qint64 ClockOffsetSecs = 0;     // register clock minus the host clock
    bool PaperPresence = true;
    bool LidIsClosed = true;
    TShiftState Shift;
    TReceiptState Receipt;
    QList<TReceiptRecord> Journal;  // latest receipts, for "GetCheckStatus"
    TFiscalDriveState FiscalDrive;
    TMarkingCheck Marking;
    TStorageState FlashBase;
    TStorageState ExtBase;
    TRegisterFileSystem Files;
    QList<TDeviceEvent> DeviceLog;

    const TRegisterUser *FindUser(const QString &login) const;
    const TStorageState &Storage(TVolume volume) const { return volume == TVolume::Ext ? ExtBase : FlashBase; }
    qint64 FreeKiB(TVolume volume) const { return qMax<qint64>(0, Storage(volume).Total - Files.UsedKiB(volume)); }
    // In effect at once and kept in the configuration files; a new login is
    // added.
    void SetUserPassword(const QString &login, const QString &password);
    void SetConnectionPassword(const QString &password);

    QDateTime Now() const;
    TDateTime NowDateTime() const;
    void SetNow(const QDateTime &registerTime);
    bool IsShiftExpired() const;

    // Firmware released from this day on numbers the drive states 0..3,
    // older firmware 1, 3, 7, 15.
    static TDateTime NewFnNumberingDate();
    bool UsesNewFnNumbering() const;
    int FnStatusCode() const;
    // Switches between a current firmware and an old one (old numbering).
    void SetLegacyFirmware(bool legacy);

    void RecordDevice(const QString &kind, const QString &text);
    TReceiptRecord *FindReceipt(const QString &checkID);
    void AddReceipt(const TReceiptRecord &record);
};
