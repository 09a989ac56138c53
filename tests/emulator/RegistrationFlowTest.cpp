// The life of the fiscal drive through the real client: debug reset to
// "ready", registration, re-registration, closing, post-fiscal, closed.
#include "ClientFixture.h"

#include "common/PrintMarkup.h"
#include "emulator/Refusals.h"

namespace {

using TRegistrationFlowTest = TClientTest;

// Builds a complete registration with automat mode, marked goods and two tax systems set. The test
// copies it and changes one member at a time, so each refusal can be tied to that one member.
TKKTRegistrationInfo Registration()
{
    TKKTRegistrationInfo info;
    info.CashierName = QStringLiteral("Сидоров П.П.");
    info.OwnerName = QStringLiteral("ИП Сидоров П.П.");
    info.OwnerInn = QStringLiteral("500100732259");
    info.KktRegNum = QStringLiteral("0009876543021987");
    info.KktAddress = QStringLiteral("г. Тула, пр. Ленина, 5");
    info.KktLocation = QStringLiteral("Киоск");
    info.KktMode.AutomatMode = true;
    info.AutomatNum = QStringLiteral("A-17");
    info.KktMode.ForMarkedGoods = true;
    info.OfdName = QStringLiteral("ООО \"ОФД\"");
    info.OfdInn = QStringLiteral("7704211201");
    info.OfdUrl = QStringLiteral("ofd.example.ru");
    info.OfdPort = 7779;
    info.TaxSystems.USN_D = true;
    info.TaxSystems.PSN = true;
    info.SiteFNS = QStringLiteral("www.nalog.gov.ru");
    return info;
}

// Walks one drive through its whole life in a fixed order. Each step depends on the state the
// previous step left, so steps cannot be moved or split out without rebuilding that state.
TEST_F(TRegistrationFlowTest, RegistrationReregistrationAndClosingOfTheDrive)
{
    ASSERT_TRUE(Session());
    ASSERT_OK(Client.GetCommonInfo(TSessionEnd::Keep));
    // The register's serial number is kept from before the reset so the stored registration can be
    // checked against it later.
    const QString kktNum = Client.CommonInfo().KktNum;
    // The debug reset restarts the register: the connection goes.
    ASSERT_OK(Client.ResetDebugFN(TSessionEnd::Keep));
    // The reset drops the old connection, so this request fails and a reconnect is needed before
    // anything else.
    EXPECT_FALSE(Client.GetStatusInfo(TSessionEnd::Keep));
    ASSERT_TRUE(Reconnect());

    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    // After the reset the drive holds no registration and no documents: it is ready for
    // fiscalization, with zero registrations and last document number zero.
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsReadyForFiscalization);
    EXPECT_EQ(Client.StatusInfo().FNInfo.RegistrationCount, 0);
    EXPECT_EQ(Client.StatusInfo().FNInfo.LastDoc_Num, 0);
    // Both the registration lookup and the shift opening are refused with rcNotRegistered while
    // the drive has no registration.
    EXPECT_FALSE(Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNotRegistered);
    int shiftNum = 0;
    EXPECT_FALSE(Client.OpenShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcNotRegistered);

    TKKTRegistrationInfo first = Registration();
    first.OwnerInn.clear();
    // The empty owner INN is refused as a missing parameter before any document is made, so the
    // successful registration below is still document number 1.
    EXPECT_FALSE(Client.RegisterKKT(first, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcMissingParameter);
    first = Registration();
    // The first registration is the drive's first fiscal document, so its number is 1 and it
    // carries a fiscal sign; the status then turns fiscal with one registration.
    ASSERT_OK(Client.RegisterKKT(first, TSessionEnd::Keep));
    EXPECT_EQ(Client.FiscalDocInfo().Number, 1);
    EXPECT_FALSE(Client.FiscalDocInfo().Sign.isEmpty());
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsFiscalMode);
    EXPECT_EQ(Client.StatusInfo().FNInfo.RegistrationCount, 1);

    // Index 0 asks for the latest registration. Every member set in Registration() must come back
    // unchanged, the serial number is filled in by the register, and members left unset (offline
    // mode, OSN, reason code) come back false or zero.
    ASSERT_OK(Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    const TKKTRegistrationInfo &stored = Client.RegistrationInfo();
    EXPECT_EQ(stored.OwnerInn, first.OwnerInn);
    EXPECT_EQ(stored.KktRegNum, first.KktRegNum);
    EXPECT_EQ(stored.KktNum, kktNum);
    EXPECT_EQ(stored.AutomatNum, QStringLiteral("A-17"));
    EXPECT_TRUE(stored.KktMode.AutomatMode);
    EXPECT_TRUE(stored.KktMode.ForMarkedGoods);
    EXPECT_FALSE(stored.KktMode.Offline);
    EXPECT_TRUE(stored.TaxSystems.USN_D && stored.TaxSystems.PSN && !stored.TaxSystems.OSN);
    EXPECT_EQ(stored.OfdPort, 7779);
    EXPECT_EQ(stored.CashierName, first.CashierName);
    EXPECT_EQ(stored.ReasonCode, 0);

    // A re-registration needs its reasons and a closed shift.
    TKKTRegistrationInfo second = Registration();
    // Only the address differs from the first registration, so the later lookups can tell the two
    // registrations apart by it.
    second.KktAddress = QStringLiteral("г. Тула, ул. Мира, 1");
    EXPECT_FALSE(Client.RegisterKKT(second, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcReasonMissing);
    // Sets bits 2 and 33. Bit 33 lies above 32 bits, so the read-back of ReasonCode below checks
    // that the whole 64-bit value is kept.
    second.ReasonCode = (qint64(1) << 2) | (qint64(1) << 33);
    // A shift is opened only to show that re-registration is refused while it is open; it has to
    // be closed again before the re-registration goes through.
    ASSERT_OK(Client.OpenShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_FALSE(Client.RegisterKKT(second, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcShiftIsOpen);
    ASSERT_OK(Client.CloseShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    ASSERT_OK(Client.RegisterKKT(second, TSessionEnd::Keep));
    // Number of the re-registration document, fetched from the drive below so its printed text can
    // be checked.
    const int reregistrationDoc = Client.FiscalDocInfo().Number;

    // Lookups by index: 1 gives the first registration, 2 the second, and 0 the latest, which is
    // the second. Index 3 is past the two stored registrations and is refused with
    // rcRegistrationNotFound.
    ASSERT_OK(Client.GetRegistrationInfo(1, TSessionEnd::Keep));
    EXPECT_EQ(Client.RegistrationInfo().KktAddress, first.KktAddress);
    ASSERT_OK(Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    EXPECT_EQ(Client.RegistrationInfo().KktAddress, second.KktAddress);
    EXPECT_EQ(Client.RegistrationInfo().ReasonCode, second.ReasonCode);
    ASSERT_OK(Client.GetRegistrationInfo(2, TSessionEnd::Keep));
    EXPECT_EQ(Client.RegistrationInfo().KktAddress, second.KktAddress);
    EXPECT_FALSE(Client.GetRegistrationInfo(3, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcRegistrationNotFound);
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.RegistrationCount, 2);
    // The drive writes the document to a file on the register, and ReadFile copies it into the
    // buffer. The converted text must show the new address.
    ASSERT_OK(Client.GetDocFromFN(reregistrationDoc, false, QStringLiteral("/ext/doc/qd.pr"), TSessionEnd::Keep));
    QBuffer document;
    document.open(QIODevice::WriteOnly);
    ASSERT_OK(Client.ReadFile(QStringLiteral("/ext/doc/qd.pr"), &document));
    EXPECT_TRUE(ConvertPrintMarkup(QString::fromUtf8(document.data())).contains(QStringLiteral("ул. Мира")));

    // Closing: the closing report still waits for the data operator, so
    // the drive is post-fiscal until the register gets through (restart).
    ASSERT_OK(Client.CloseFN({QStringLiteral("Сидоров П.П."), QString()}, QString(), QString(), TSessionEnd::Keep));
    // The closing report is still unsent, so the drive is post-fiscal. In that state both opening
    // a shift and registering are refused with rcFnStateForbids.
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsPostFiscalMode);
    EXPECT_FALSE(Client.OpenShift({}, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcFnStateForbids);
    EXPECT_FALSE(Client.RegisterKKT(second, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcFnStateForbids);
    // ResetKkt ends the session (TSessionEnd::Close) and restarts the register. After
    // reconnecting, the drive reports closed with no unsigned documents.
    ASSERT_OK(Client.ResetKkt(0, TSessionEnd::Close));
    ASSERT_TRUE(Reconnect());
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsClosed);
    EXPECT_EQ(Client.StatusInfo().FNInfo.UnsignedDocs_Qty, 0);

    // The old firmware numbers the same state differently; the client
    // reads it the same.
    Register.WithState([](TRegisterState &state) { state.SetLegacyFirmware(true); });
    // Legacy firmware is switched on only in the register's state. The client must still map the
    // status to fsClosed, while the raw answer carries 15 under fnInfo.status.
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsClosed);
    EXPECT_EQ(TJson::ReadInt(*TJson::Parse(Client.ReadRawData()), u"fnInfo.status"), 15);
}

// Starts from the registration the fixture's session leaves behind, read back and then changed. A
// re-registration must keep the owner's INN and may switch to offline mode only once nothing is
// waiting to be sent.
TEST_F(TRegistrationFlowTest, ReregistrationKeepsTheOwnerAndSendsEverythingBeforeGoingOffline)
{
    ASSERT_TRUE(Session());
    ASSERT_OK(Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    TKKTRegistrationInfo changed = Client.RegistrationInfo();
    changed.ReasonCode = qint64(1) << 2;
    changed.OwnerInn = QStringLiteral("500100732259");
    // An owner INN different from the stored one is refused with rcOwnerInnChanged.
    EXPECT_FALSE(Client.RegisterKKT(changed, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcOwnerInnChanged);

    // The INN set here is the one the register already holds, so the owner check passes and only
    // the switch to offline mode is left to refuse.
    changed.OwnerInn = QStringLiteral("7701234560");
    changed.KktMode.Offline = true;
    changed.ReasonCode = (qint64(1) << 1) | (qint64(1) << 5);
    EXPECT_FALSE(Client.RegisterKKT(changed, TSessionEnd::Keep)) << "3 documents wait for the data operator";
    EXPECT_EQ(Client.ErrorCode(), rcUnsentDocuments);
    // Emptying the unsigned documents is not enough: a pending marking notification also counts as
    // unsent, so the refusal stays rcUnsentDocuments.
    Register.WithState([](TRegisterState &state) {
        state.FiscalDrive.UnsignedDocs = {};
        state.FiscalDrive.Notifications.append(TMarkingNotification{});
    });
    EXPECT_FALSE(Client.RegisterKKT(changed, TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), rcUnsentDocuments);
    // Only with both lists empty is the switch accepted, and the latest registration then reports
    // offline mode.
    Register.WithState([](TRegisterState &state) { state.FiscalDrive.Notifications.clear(); });
    ASSERT_OK(Client.RegisterKKT(changed, TSessionEnd::Keep));
    ASSERT_OK(Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    EXPECT_TRUE(Client.RegistrationInfo().KktMode.Offline);
}

// Marks the last registration offline directly in the state and empties the unsigned documents.
// The closing therefore goes straight to closed, with no post-fiscal step and no restart, unlike
// the closing in the first test.
TEST_F(TRegistrationFlowTest, AnOfflineDriveClosesAtOnce)
{
    ASSERT_TRUE(Session());
    Register.WithState([](TRegisterState &state) {
        TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
        state.FiscalDrive.UnsignedDocs = {};
    });
    ASSERT_OK(Client.CloseFN({}, QStringLiteral("г. Москва"), QString(), TSessionEnd::Keep));
    ASSERT_OK(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.StatusInfo().FNInfo.Status, fsClosed);
}

} // namespace
