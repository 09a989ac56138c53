/*
 * Tests the non-widget logic of the registration page. This covers field validation, the mapping
 * between page data and the registration record, the checks against drive status and stored
 * registration before a run, the reason bitmask adjustment, and saving and loading the
 * registration file. ValidPage builds a page that passes every check, and each validation case
 * changes it and expects the first failure. That failure holds a message, the field to focus and
 * an optional flag set for incorrect rather than missing values. The file tests work in a
 * temporary directory and cover defaults, failed loads that leave the target untouched,
 * non-regular files and failed saves.
 */
#include "fiscal/RegFile.h"
#include "fiscal/RegRunChecks.h"
#include "fiscal/RegValidation.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// Bit(n) is the mask of reason n in the reason code. The shift is done on qint64, so Bit(31) does
// not overflow a signed int.
constexpr qint64 Bit(int n)
{
    return qint64(1) << n;
}

// A page that passes every check, online.
TRegPageData ValidPage()
{
    // The base page is online with USN_D as its tax system. The offline cases clear the
    // online-only fields from this base.
    TRegPageData page;
    page.CashierName = u"Иванова А. П."_s;
    page.CashierInn = u"500100732259"_s;
    page.OwnerInn = u"7701234560"_s;
    page.OwnerName = u"ООО \"Ромашка\""_s;
    page.RegNum = u"0001234567012345"_s;
    page.Address = u"г. Москва, ул. Тверская, д. 1"_s;
    page.Location = u"Торговый зал"_s;
    page.SenderEmail = u"kkt@romashka.ru"_s;
    page.SiteFns = u"www.nalog.gov.ru"_s;
    page.OfdName = u"ООО \"Такском\""_s;
    page.OfdInn = u"7704211201"_s;
    page.TaxSystems.USN_D = true;
    return page;
}

// One parameter set holds a name for the generated test name, a change applied to ValidPage, the
// operation type, and the failure expected, or nullopt when the page must pass.
struct TValidationCase
{
    const char *Name;
    std::function<void(TRegPageData &)> Change;
    TRegOperType OperType;
    std::optional<TRegFailure> Expected;
};

class RegValidationTest : public ::testing::TestWithParam<TValidationCase>
{
};

TEST_P(RegValidationTest, FirstFailingCheck)
{
    TRegPageData page = ValidPage();
    GetParam().Change(page);
    // Validate returns only the first failing check, so a case with one field changed proves that
    // field's rule.
    EXPECT_EQ(TRegValidation::Validate(page, GetParam().OperType), GetParam().Expected);
}

// Shared by the offline cases below.
const auto Offline = [](TRegPageData &p) { p.KktMode.Offline = true; };

// The first reregistration case empties the whole page, so the missing reason is shown to come
// before every other check. The other cases change one field each, which proves each rule but not
// the order between them. ENVD on its own counts as no tax system, and an OFD INN of twelve zeros
// is rejected as incorrect when online.
INSTANTIATE_TEST_SUITE_P(
    Checks, RegValidationTest,
    ::testing::Values(
        TValidationCase{"valid", [](TRegPageData &) {}, rotRegistration, std::nullopt},
        // The missing reason comes before everything else.
        TValidationCase{"rereg_without_reason_first", [](TRegPageData &p) { p = TRegPageData(); },
                        rotReregistration, TRegFailure{u"Не указана причина перерегистрации"_s, rfReasons}},
        TValidationCase{"rereg_with_reason", [](TRegPageData &p) { p.CheckedReasons = {21}; }, rotReregistration,
                        std::nullopt},
        TValidationCase{"cashier_name", [](TRegPageData &p) { p.CashierName.clear(); }, rotRegistration,
                        TRegFailure{u"Не указано имя кассира"_s, rfCashierName}},
        TValidationCase{"cashier_inn_optional", [](TRegPageData &p) { p.CashierInn.clear(); }, rotRegistration,
                        std::nullopt},
        TValidationCase{"cashier_inn_bad", [](TRegPageData &p) { p.CashierInn = u"500100732258"_s; },
                        rotRegistration, TRegFailure{u"Указан некорректный ИНН кассира"_s, rfCashierInn, true}},
        TValidationCase{"reg_num", [](TRegPageData &p) { p.RegNum.clear(); }, rotRegistration,
                        TRegFailure{u"Не указан регистрационный номер ККТ"_s, rfRegNum}},
        TValidationCase{"owner_name", [](TRegPageData &p) { p.OwnerName.clear(); }, rotRegistration,
                        TRegFailure{u"Не указано наименование пользователя ККТ"_s, rfOwnerName}},
        TValidationCase{"owner_inn", [](TRegPageData &p) { p.OwnerInn.clear(); }, rotRegistration,
                        TRegFailure{u"Не указан ИНН пользователя ККТ"_s, rfOwnerInn}},
        TValidationCase{"owner_inn_bad", [](TRegPageData &p) { p.OwnerInn = u"7701234561"_s; }, rotRegistration,
                        TRegFailure{u"Указан некорректный ИНН пользователя ККТ"_s, rfOwnerInn, true}},
        TValidationCase{"address", [](TRegPageData &p) { p.Address.clear(); }, rotRegistration,
                        TRegFailure{u"Не указан адрес расчетов"_s, rfAddress}},
        TValidationCase{"location", [](TRegPageData &p) { p.Location.clear(); }, rotRegistration,
                        TRegFailure{u"Не указано место расчетов"_s, rfLocation}},
        TValidationCase{"automat_without_number", [](TRegPageData &p) { p.KktMode.AutomatMode = true; },
                        rotRegistration,
                        TRegFailure{u"Если установлен \"Автоматический режим\" необходимо указать номер автомата"_s,
                                    rfAutomatNum}},
        TValidationCase{"ofd_name", [](TRegPageData &p) { p.OfdName.clear(); }, rotRegistration,
                        TRegFailure{u"Не указано наименование ОФД"_s, rfOfdName}},
        TValidationCase{"ofd_inn", [](TRegPageData &p) { p.OfdInn.clear(); }, rotRegistration,
                        TRegFailure{u"Не указан ИНН ОФД"_s, rfOfdInn}},
        TValidationCase{"ofd_inn_twelve_zeros", [](TRegPageData &p) { p.OfdInn = u"000000000000"_s; },
                        rotRegistration, TRegFailure{u"Указан некорректный ИНН ОФД"_s, rfOfdInn, true}},
        TValidationCase{"ofd_inn_bad", [](TRegPageData &p) { p.OfdInn = u"77042112"_s; }, rotRegistration,
                        TRegFailure{u"Указан некорректный ИНН ОФД"_s, rfOfdInn, true}},
        TValidationCase{"no_tax_system", [](TRegPageData &p) { p.TaxSystems = {}; }, rotRegistration,
                        TRegFailure{u"Не указана система налогообложения"_s, rfOsn}},
        TValidationCase{"envd_alone_is_no_tax_system", [](TRegPageData &p) { p.TaxSystems = {.ENVD = true}; },
                        rotRegistration, TRegFailure{u"Не указана система налогообложения"_s, rfOsn}},
        TValidationCase{"site_fns", [](TRegPageData &p) { p.SiteFns.clear(); }, rotRegistration,
                        TRegFailure{u"Не указан адрес сайта ФНС"_s, rfSiteFns}},
        TValidationCase{"sender_email", [](TRegPageData &p) { p.SenderEmail.clear(); }, rotRegistration,
                        TRegFailure{u"Не указан E-mail отправителя"_s, rfSenderEmail}},
        TValidationCase{"offline_makes_ofd_fns_email_optional",
                        [](TRegPageData &p) {
                            // Offline removes the need for the OFD name and INN, the FNS site and
                            // the sender e-mail, so the twelve-zero OFD INN rejected online now
                            // passes.
                            Offline(p);
                            p.OfdName.clear();
                            p.OfdInn = u"000000000000"_s;
                            p.SiteFns.clear();
                            p.SenderEmail.clear();
                        },
                        rotRegistration, std::nullopt},
        TValidationCase{"offline_still_needs_a_tax_system",
                        [](TRegPageData &p) {
                            // Even with the OFD INN empty, a tax system is still required offline.
                            Offline(p);
                            p.OfdInn.clear();
                            p.TaxSystems = {};
                        },
                        rotRegistration, TRegFailure{u"Не указана система налогообложения"_s, rfOsn}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(RegPageMapping, RecordToPageAndBack)
{
    TKKTRegistrationInfo record;
    // Bits 0, 15, 21 and 31 are set, but FromRecord lists only 0, 21 and 31. ToRecord rebuilds the
    // code from that list, so bit 15 is lost on the round trip.
    record.ReasonCode = Bit(0) | Bit(15) | Bit(21) | Bit(31);
    record.OwnerInn = u"7701234560"_s;
    record.KktNum = u"00123"_s;
    // ENVD is cleared both ways: FromRecord drops it, and ToRecord drops it even when the page
    // sets it, while OSN survives.
    record.TaxSystems = {.OSN = true, .ENVD = true};
    // AutomatNum is emptied on the page because AutomatMode is not set in the record.
    record.AutomatNum = u"A-17"_s;
    record.OfdPort = 7777;
    record.OrAttrName = u"attr"_s;

    TRegPageData page = TRegPageMapping::FromRecord(record);
    EXPECT_EQ(page.CheckedReasons, (QList<int>{0, 21, 31})) << "bit 15 is not listed";
    EXPECT_FALSE(page.TaxSystems.ENVD);
    EXPECT_EQ(page.AutomatNum, QString()) << "no automat number without the automatic mode";
    EXPECT_EQ(page.OfdPort, 7777);

    page.TaxSystems.ENVD = true;
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 30, 5));
    TKKTRegistrationInfo collected = record;
    // ToRecord writes into an existing record. KktNum and OrAttrName are cleared, the time passed
    // in becomes the registration time, and the page fields are copied back.
    TRegPageMapping::ToRecord(page, now, collected);
    EXPECT_EQ(collected.ReasonCode, Bit(0) | Bit(21) | Bit(31));
    EXPECT_FALSE(collected.TaxSystems.ENVD);
    EXPECT_TRUE(collected.TaxSystems.OSN);
    EXPECT_EQ(collected.KktNum, QString());
    EXPECT_EQ(collected.OrAttrName, QString());
    EXPECT_EQ(collected.RegistrationDateTime.ToQDateTime(), now);
    EXPECT_EQ(collected.OwnerInn, record.OwnerInn);

    TRegPageData untrimmed;
    untrimmed.OwnerName = u"  ООО \"Ромашка\" "_s;
    untrimmed.OismUrl = u"\tmarking.example "_s;
    // Trim strips leading and trailing whitespace, tabs included, from the text fields.
    TRegPageMapping::Trim(untrimmed);
    EXPECT_EQ(untrimmed.OwnerName, u"ООО \"Ромашка\""_s);
    EXPECT_EQ(untrimmed.OismUrl, u"marking.example"_s);
}

// Only the drive state and the registration count are set, and every other status field keeps its
// default.
TStatusInfo Status(TFNStatus fnStatus, int registrations)
{
    TStatusInfo status;
    status.FNInfo.Status = fnStatus;
    status.FNInfo.RegistrationCount = registrations;
    return status;
}

// The registration the drive is taken to hold. CheckStored compares its OwnerInn, KktRegNum and
// KktNum against the page and the number passed in.
TKKTRegistrationInfo Stored()
{
    TKKTRegistrationInfo stored;
    stored.OwnerInn = u"7701234560"_s;
    stored.KktRegNum = u"0001234567012345"_s;
    stored.KktNum = u"07400012345678"_s;
    return stored;
}

TEST(RegRunChecks, DriveState)
{
    const QString forbidden = u"Текущее состояние ФН не позволяет выполнить операцию регистрации или перерегистрации"_s;
    // Unknown, post-fiscal and closed drive states refuse both operation types with the same
    // message.
    for (TFNStatus refused : {fsUnknown, fsPostFiscalMode, fsClosed})
        for (TRegOperType type : {rotRegistration, rotReregistration})
            EXPECT_EQ(TRegRunChecks::CheckDrive(Status(refused, 1), type), TRegRefusal{forbidden}) << refused;
    EXPECT_EQ(TRegRunChecks::CheckDrive(Status(fsReadyForFiscalization, 0), rotRegistration), std::nullopt);
    EXPECT_EQ(TRegRunChecks::CheckDrive(Status(fsFiscalMode, 1), rotReregistration), std::nullopt);

    // A registration on a drive already in fiscal mode is refused with a hint that focuses the
    // reasons field and sets SwitchToReregistration.
    const auto hint = TRegRunChecks::CheckDrive(Status(fsFiscalMode, 1), rotRegistration);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->Message, u"Поскольку ФН уже содержит информацию о регистрации,\r\nто необходимо выполнять операцию "
                             u"перерегистрации\r\nс указанием соответствующей причины"_s);
    EXPECT_EQ(hint->Focus, rfReasons);
    EXPECT_TRUE(hint->SwitchToReregistration);
}

TEST(RegRunChecks, AgainstStoredRegistration)
{
    TRegPageData page = ValidPage();
    const TStatusInfo status = Status(fsFiscalMode, 1);
    const QString kktNum = u"07400012345678"_s;
    // With matching owner INN, register number and KktNum and a closed shift, nothing is refused.
    EXPECT_EQ(TRegRunChecks::CheckStored(status, Stored(), page, kktNum), std::nullopt);

    // With both INN and register number wrong, the INN refusal comes first. Fixing it exposes the
    // register number, and then the KktNum passed separately. Each message shows the stored value
    // after a blank line, and the KktNum refusal sets no focus.
    page.OwnerInn = u"500100732259"_s;
    page.RegNum = u"9"_s;
    EXPECT_EQ(TRegRunChecks::CheckStored(status, Stored(), page, kktNum),
              (TRegRefusal{u"Невозможно выполнить операцию с указанным \"ИНН пользователя\", поскольку текущая "
                           u"регистрация ФН выполнена с другим ИНН:\r\n\r\n7701234560"_s,
                           rfOwnerInn, true}));
    page.OwnerInn = Stored().OwnerInn;
    EXPECT_EQ(TRegRunChecks::CheckStored(status, Stored(), page, kktNum),
              (TRegRefusal{u"Невозможно выполнить операцию с указанным регистрационным номером ККТ, поскольку "
                           u"текущая регистрация ФН выполнена с другим номером:\r\n\r\n0001234567012345"_s,
                           rfRegNum, true}));
    page.RegNum = Stored().KktRegNum;
    EXPECT_EQ(TRegRunChecks::CheckStored(status, Stored(), page, u"00123"_s),
              (TRegRefusal{u"Невозможно выполнить операцию с указанным заводским номером ККТ, поскольку текущая "
                           u"регистрация ФН выполнена с другим заводским номером:\r\n\r\n07400012345678"_s}));

    // An open shift is refused even when every number matches.
    TStatusInfo shiftOpen = status;
    shiftOpen.ShiftInfo.IsOpen = true;
    EXPECT_EQ(TRegRunChecks::CheckStored(shiftOpen, Stored(), page, kktNum),
              TRegRefusal{u"На ККТ открыта кассовая смена. Необходимо закрыть смену."_s});
}

TEST(RegRunChecks, GoingOfflineNeedsEverythingSent)
{
    // Only this refusal sets the fourth field. Unsent documents or unsent notifications each block
    // the move to offline.
    const TRegRefusal unsent{u"На ККТ присутствуют неотправленные документы"_s, std::nullopt, false, true};
    TRegPageData offline = ValidPage();
    offline.KktMode.Offline = true;
    TStatusInfo docs = Status(fsFiscalMode, 1);
    docs.FNInfo.UnsignedDocs_Qty = 3;
    TStatusInfo notifications = Status(fsFiscalMode, 1);
    notifications.FNInfo.UnsignedNotifications_Qty = 1;
    const QString kktNum = Stored().KktNum;

    EXPECT_EQ(TRegRunChecks::CheckStored(docs, Stored(), offline, kktNum), unsent);
    EXPECT_EQ(TRegRunChecks::CheckStored(notifications, Stored(), offline, kktNum), unsent);
    EXPECT_EQ(TRegRunChecks::CheckStored(Status(fsFiscalMode, 1), Stored(), offline, kktNum), std::nullopt);
    // The check applies only when the page goes offline from a stored online registration.
    EXPECT_EQ(TRegRunChecks::CheckStored(docs, Stored(), ValidPage(), kktNum), std::nullopt) << "staying online";
    TKKTRegistrationInfo storedOffline = Stored();
    storedOffline.KktMode.Offline = true;
    EXPECT_EQ(TRegRunChecks::CheckStored(docs, storedOffline, offline, kktNum), std::nullopt) << "already offline";
}

TEST(RegRunChecks, ReasonCodeAdjustments)
{
    TKKTRegistrationInfo online = Stored();
    TKKTRegistrationInfo offline = Stored();
    offline.KktMode.Offline = true;
    // Each case gives the operation, the stored registration if any, whether the page is offline,
    // the code passed in and the code expected.
    const struct
    {
        const char *Name;
        TRegOperType Type;
        std::optional<TKKTRegistrationInfo> StoredReg;
        bool PageOffline;
        qint64 Code;
        qint64 Expected;
    } cases[] = {
        {"registration sends 0", rotRegistration, std::nullopt, false, Bit(2) | Bit(21), 0},
        {"registration of a registered drive too", rotRegistration, online, true, Bit(2), 0},
        {"unchanged", rotReregistration, online, false, Bit(3), Bit(3)},
        {"to offline adds the data operator", rotReregistration, online, true, Bit(5), Bit(1) | Bit(5)},
        {"to online adds the data operator", rotReregistration, offline, false, Bit(4), Bit(1) | Bit(4)},
        {"operator already there", rotReregistration, online, true, Bit(1), Bit(1)},
        {"FFD version brings 1 and 6", rotReregistration, online, false, Bit(21), Bit(1) | Bit(6) | Bit(21)},
        {"no other reason brings them", rotReregistration, online, false, Bit(20), Bit(20)},
        {"unregistered drive keeps the list", rotReregistration, std::nullopt, true, Bit(21), Bit(21)},
    };
    // From the cases, registration always sends 0. Reregistration adds bit 1 when the page's
    // offline flag differs from the stored one, and adds bits 1 and 6 when bit 21 is set. Without
    // a stored registration it changes nothing.
    for (const auto &c : cases)
        EXPECT_EQ(TRegRunChecks::AdjustReasonCode(c.Type, c.StoredReg, c.PageOffline, c.Code), c.Expected) << c.Name;
}

class RegFileTest : public ::testing::Test
{
protected:
    // Each test gets its own temporary directory, which QTemporaryDir removes by default when the
    // fixture is destroyed.
    QString Path(const QString &name) const { return Dir.filePath(name); }
    QTemporaryDir Dir;
};

TEST_F(RegFileTest, RoundTripWithOperationType)
{
    TKKTRegistrationInfo record;
    // The record starts from ToRecord so it holds the page values, and then fields the page does
    // not carry are set.
    TRegPageMapping::ToRecord(ValidPage(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), record);
    record.ReasonCode = Bit(21) | Bit(31);
    record.KktNum = u"00123"_s;
    record.OismPort = 9000;
    record.KktMode.Offline = true;
    QString error;
    // The operation type is written into the file with the record and comes back through Load's
    // type argument.
    ASSERT_TRUE(TRegFile::Save(Path(u"RegInfo_00123.cfg"_s), record, rotReregistration, error)) << error.toStdString();

    TKKTRegistrationInfo loaded;
    loaded.OrAttrName = u"kept"_s;
    TRegOperType type = rotRegistration;
    ASSERT_TRUE(TRegFile::Load(Path(u"RegInfo_00123.cfg"_s), loaded, type, error)) << error.toStdString();
    EXPECT_EQ(type, rotReregistration);
    EXPECT_EQ(loaded.OrAttrName, u"kept"_s) << "what the file does not carry stays";
    loaded.OrAttrName.clear();
    // The loaded time is overwritten with the saved one, so the equality checks every other field.
    loaded.RegistrationDateTime = record.RegistrationDateTime;
    EXPECT_EQ(loaded, record);
    // ProposedName appends the number after an underscore and gives the bare name for an empty
    // number.
    EXPECT_EQ(TRegFile::ProposedName(u"00123"_s), u"RegInfo_00123"_s);
    EXPECT_EQ(TRegFile::ProposedName(QString()), u"RegInfo"_s);
}

TEST_F(RegFileTest, OperationTypeDefaultsToRegistration)
{
    // A missing RegOperType, an unknown number and a non-number all load as registration, while
    // the other keys still load.
    for (const char *line : {"", "RegOperType=7\n", "RegOperType=x\n"}) {
        QFile file(Path(u"old.cfg"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[RegistrationInfo]\nOwnerInn=7701234560\n") + line);
        file.close();
        TKKTRegistrationInfo loaded;
        TRegOperType type = rotReregistration;
        QString error;
        ASSERT_TRUE(TRegFile::Load(file.fileName(), loaded, type, error)) << error.toStdString();
        EXPECT_EQ(type, rotRegistration) << line;
        EXPECT_EQ(loaded.OwnerInn, u"7701234560"_s);
    }
}

TEST_F(RegFileTest, FailedLoadChangesNothing)
{
    QFile file(Path(u"broken.cfg"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // ReasonCode is present but empty, which fails the load, and the error names that key.
    file.write("[RegistrationInfo]\nOwnerInn=7701234560\nReasonCode=\nRegOperType=1\n");
    file.close();
    TKKTRegistrationInfo record = Stored();
    TRegOperType type = rotRegistration;
    QString error;
    EXPECT_FALSE(TRegFile::Load(file.fileName(), record, type, error));
    EXPECT_TRUE(error.contains(u"ReasonCode"_s)) << error.toStdString();
    // On failure neither the record nor the type changes, and a missing file fails the same way.
    EXPECT_EQ(record, Stored());
    EXPECT_EQ(type, rotRegistration);

    EXPECT_FALSE(TRegFile::Load(Path(u"missing.cfg"_s), record, type, error));
    EXPECT_EQ(record, Stored());
}

// Nothing here opens the FIFO: a save or load that did would block.
TEST_F(RegFileTest, WhatIsNoRegularFileIsNeitherSavedOntoNorLoaded)
{
    const QString fifo = Path(u"fifo.cfg"_s);
    // The FIFO and the symbolic link to /dev/zero are both refused with the file name, a blank
    // line and the same message, for save and load alike.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = Path(u"zero.cfg"_s);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, zero));
    for (const QString &name : {fifo, zero}) {
        const QString expected = QFileInfo(name).fileName() + u"\r\n\r\nЭто не обычный файл, а папка, канал или устройство"_s;
        QString error;
        EXPECT_FALSE(TRegFile::Save(name, Stored(), rotRegistration, error));
        EXPECT_EQ(error, expected);
        TKKTRegistrationInfo record = Stored();
        TRegOperType type = rotRegistration;
        EXPECT_FALSE(TRegFile::Load(name, record, type, error));
        EXPECT_EQ(error, expected);
        EXPECT_EQ(record, Stored());
    }
    // isFile is false, so the save did not replace the FIFO with a regular file.
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the FIFO stays in place";
}

TEST_F(RegFileTest, FailedSaveKeepsTheOldFile)
{
    const QString name = Path(u"RegInfo.cfg"_s);
    QString error;
    ASSERT_TRUE(TRegFile::Save(name, Stored(), rotRegistration, error));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved bytes are kept to compare after the failed replacement.
    const QByteArray before = file.readAll();
    file.close();

    // A directory that refuses new files: the replacement cannot be written.
    ASSERT_TRUE(QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    TKKTRegistrationInfo changed = Stored();
    changed.OwnerName = u"Другой владелец"_s;
    const bool saved = TRegFile::Save(name, changed, rotReregistration, error);
    // Write permission is restored before any check, so the temporary directory can still be
    // removed.
    QFile::setPermissions(Dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Where the directory stays writable the save succeeds and the test proves nothing, so it is
    // skipped.
    if (saved)
        GTEST_SKIP() << "permissions are not enforced here";
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old file must be unchanged byte for byte.
    EXPECT_EQ(file.readAll(), before);
}

} // namespace
