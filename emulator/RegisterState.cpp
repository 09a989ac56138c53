#include "emulator/RegisterState.h"

#include "emulator/RegisterFiles.h"

namespace {

// Joins a calendar date and a time of day by adding their encodings; the optionals are
// dereferenced without a check, so only valid dates and times may be passed.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return *TDateTime::EncodeDate(year, month, day) + *TDateTime::EncodeTime(hour, minute, second);
}

const QString CurrentProgramVer = QStringLiteral("4.3.126");
const QString LegacyProgramVer = QStringLiteral("3.9.204");
const TDateTime CurrentProgramDate = At(2025, 11, 24);
const TDateTime LegacyProgramDate = At(2024, 11, 20);

void SetTotals(TCheckTotals &totals, qint64 cash, qint64 ecash, int qty)
{
    totals.Cash = cash;
    totals.ECash = ecash;
    totals.Qty = qty;
}

// The registration of the default register: its first fiscal document.
TJsonValue DefaultRegistration(const TRegisterIdentity &identity)
{
    // Every mode flag is written as false except "forMarkedGoods"; the factory number comes from
    // the identity, so the registration matches the register.
    TJsonValue mode = TJsonValue::object();
    for (const char *flag : {"encryptData", "offline", "ASBSO", "automat", "printer", "forService", "forInternet",
                             "forExcisableGoods", "forGambling", "forLottery", "forMarkedGoods", "forLombard",
                             "forInsurance"})
        mode[flag] = std::string(flag) == "forMarkedGoods";
    return {{"dateTime", "2025-03-17T10:15:42"},
            {"cashierInfo", {{"cashierName", "Иванова А.А."}, {"cashierINN", ""}}},
            {"owner", {{"name", "ООО \"Ромашка\""}, {"inn", "7701234560"}}},
            {"kkt",
             {{"regNum", "0001234567012345"},
              {"kktNum", identity.KktNum.toStdString()},
              {"address", "г. Москва, ул. Ленина, д. 1"},
              {"location", "Магазин \"Ромашка\""},
              {"automatNum", ""},
              {"mode", std::move(mode)}}},
            {"ofd", {{"name", "ООО \"ОФД Зорвик\""}, {"inn", "7704211201"}, {"url", "ofd.zorv-test.ru"}, {"port", 7777}}},
            {"oism", {{"url", "oism.zorv-test.ru"}, {"port", 21301}}},
            {"taxSystem", TJsonValue::array({0, 1})},
            {"senderEmail", "kassa@romashka.ru"},
            {"siteFNS", "www.nalog.gov.ru"},
            {"fiscalDocNum", 1},
            {"fiscalSign", "3960145782"}};
}

} // namespace

TRegisterState::TRegisterState()
{
    Identity.Model = QStringLiteral("Зорвик-740Ф");
    Identity.KktNum = QStringLiteral("07400012345678");
    Identity.Mac = QStringLiteral("70:B3:D5:1B:71:4E"); // fixed prefix + low 24 bits of the factory number
    Identity.ProgramVer = CurrentProgramVer;
    Identity.ProgramDate = CurrentProgramDate;
    Identity.ProtocolVer = QStringLiteral("1.4");
    Identity.Crc = QStringLiteral("8F3A61C2");
    Identity.FfdKktVer = QStringLiteral("1.2");
    Identity.FfdTotalVer = QStringLiteral("1.2");
    Identity.Cpl = {48, 57, 64};
    Identity.Dpl = 576;
    Identity.MaxGoodsSum = 100000000;
    Identity.MaxCheckSum = 1000000000;
    Identity.MaxGoodsQty = 100;

    WiFi.Status = 1;
    WiFi.Build = QStringLiteral("2025.06.30");
    WiFi.Ver = QStringLiteral("1.3.5");
    WiFi.Mac = QStringLiteral("70:B3:D5:1B:71:4F");

    // These users and this password only seed WriteDefaults; ApplyConfiguration then reads them
    // back from the files.
    ConnectionPassword = QStringLiteral("Talvoni");
    Users = {{QStringLiteral("admin"), QStringLiteral("30")}, {QStringLiteral("kassir"), QStringLiteral("1111")}};

    // The last shift, closed in the evening; the drawer holds what it brought.
    Shift.Num = 42;
    Shift.LastOpen = At(2025, 11, 27, 9, 2, 15);
    Shift.Bring = 500000;
    Shift.Withdraw = 1200000;
    SetTotals(Shift.Check[0], 1853050, 2417800, 37);
    SetTotals(Shift.Check[1], 45000, 129900, 2);
    Shift.ReceiptCount = 39;
    // Drawer cash follows the totals: 500000 − 1200000 + 1853050 − 45000 = 1108050; the cash of
    // Check[1] is subtracted, and electronic sums never count.
    Shift.Cash = Shift.Bring - Shift.Withdraw + Shift.Check[0].Cash - Shift.Check[1].Cash;

    FiscalDrive.State = fnsFiscalMode;
    FiscalDrive.FnNum = QStringLiteral("7380440800123456");
    FiscalDrive.FnVer = QStringLiteral("fn v 2.41");
    FiscalDrive.FfdVer = QStringLiteral("1.2");
    FiscalDrive.ExpiryDate = At(2027, 3, 15);
    FiscalDrive.LastDocNum = 1287;
    FiscalDrive.LastDocDateTime = At(2025, 11, 27, 21, 47, 3);
    FiscalDrive.UnsignedDocs = {3, 1285, At(2025, 11, 27, 21, 40, 11)};
    FiscalDrive.RegistrationCount = 1;
    FiscalDrive.Registrations = {DefaultRegistration(Identity)};

    // Volume sizes in KiB; FreeKiB subtracts from them what the files take.
    FlashBase = {16384};
    ExtBase = {131072};

    // Files come first because ApplyConfiguration reads them; it also fills Config, which nothing
    // above sets.
    TRegisterFiles::WriteDefaults(*this);
    TRegisterFiles::ApplyConfiguration(*this);
}

const TRegisterUser *TRegisterState::FindUser(const QString &login) const
{
    // Returns the first exact, case-sensitive login match; the pointer points into Users and is
    // invalid once the list changes.
    for (const TRegisterUser &user : Users)
        if (user.Login == login)
            return &user;
    return nullptr;
}

void TRegisterState::SetUserPassword(const QString &login, const QString &password)
{
    // The file is updated before the list, and both append a missing login, so the memory and the
    // files agree.
    TRegisterFiles::SetUserPassword(*this, login, password);
    for (TRegisterUser &user : Users)
        if (user.Login == login) {
            user.Password = password;
            return;
        }
    Users.append({login, password});
}

void TRegisterState::SetConnectionPassword(const QString &password)
{
    TRegisterFiles::SetConnectionPassword(*this, password);
    ConnectionPassword = password;
}

QDateTime TRegisterState::Now() const
{
    // The instant first and its local time once: shifting a local time
    // instead converts it back and forth.
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch() + ClockOffsetSecs * 1000);
}

TDateTime TRegisterState::NowDateTime() const
{
    const QDateTime now = Now();
    // Whole seconds, as the register's clock counts.
    return TDateTime::FromQDateTime(now.addMSecs(-now.time().msec()));
}

void TRegisterState::SetNow(const QDateTime &registerTime)
{
    // Stores the whole-second offset from host local time to the wanted register time; a register
    // 90 s ahead stores 90, which Now adds back as 90000 ms.
    ClockOffsetSecs = QDateTime::currentDateTime().secsTo(registerTime);
}

bool TRegisterState::IsShiftExpired() const
{
    // Only an open shift expires, and only after more than 86400 s of register time since it
    // opened; exactly 24 h is not yet expired.
    return Shift.IsOpen && Shift.LastOpen.ToQDateTime().secsTo(Now()) > 24 * 60 * 60;
}

TDateTime TRegisterState::NewFnNumberingDate()
{
    return At(2025, 9, 22);
}

bool TRegisterState::UsesNewFnNumbering() const
{
    // Decided by firmware date alone; the current and legacy firmware of SetLegacyFirmware fall on
    // either side of the threshold.
    return Identity.ProgramDate >= NewFnNumberingDate();
}

int TRegisterState::FnStatusCode() const
{
    // The drive state indexes both tables, so it must lie in 0..3; state 2 reads as 2 on new
    // firmware and 7 on old.
    static constexpr int NewCodes[] = {0, 1, 2, 3};
    static constexpr int OldCodes[] = {1, 3, 7, 15};
    return UsesNewFnNumbering() ? NewCodes[FiscalDrive.State] : OldCodes[FiscalDrive.State];
}

void TRegisterState::SetLegacyFirmware(bool legacy)
{
    // Version and date change together; the date is what decides UsesNewFnNumbering.
    Identity.ProgramVer = legacy ? LegacyProgramVer : CurrentProgramVer;
    Identity.ProgramDate = legacy ? LegacyProgramDate : CurrentProgramDate;
}

void TRegisterState::RecordDevice(const QString &kind, const QString &text)
{
    // The text is cut to 4096 characters and stamped with whole-second register time; past 200
    // entries the oldest are dropped first.
    DeviceLog.append({kind, text.left(DeviceLogTextLimit), NowDateTime()});
    while (DeviceLog.size() > DeviceLogLimit)
        DeviceLog.removeFirst();
}

TReceiptRecord *TRegisterState::FindReceipt(const QString &checkID)
{
    // Searched from the end, so a repeated checkID yields the latest receipt; the pointer is
    // invalid after AddReceipt drops or appends records.
    for (qsizetype i = Journal.size() - 1; i >= 0; --i)
        if (Journal[i].CheckID == checkID)
            return &Journal[i];
    return nullptr;
}

void TRegisterState::AddReceipt(const TReceiptRecord &record)
{
    // Past 1000 records the oldest are dropped, so FindReceipt only reaches recent ones.
    Journal.append(record);
    while (Journal.size() > JournalLimit)
        Journal.removeFirst();
}
