// Documents and reports written into the register's files obey the rules of
// "WriteFile": the same names, folders, contents and space, the same codes.
#include "EmulatorFixture.h"

#include "emulator/Refusals.h"

#include <QMap>

namespace {

using TDocumentFilesTest = TEmulatorTest;

// The register's files by path, to see that a refusal changed none.
QMap<QString, QByteArray> Files(TEmulatorHost &host)
{
    // Collects every file's path and data in one WithState call, so a refused command can be
    // checked by comparing two snapshots.
    QMap<QString, QByteArray> files;
    host.WithState([&](TRegisterState &state) {
        for (const TRegisterFile &file : state.Files.Files())
            files.insert(file.Path, file.Data);
    });
    return files;
}

// Asks for report code 1 without printing and writes it to fileName; the caller only checks the
// result code.
TJsonValue XReport(TRawFrameClient &client, const char *fileName)
{
    return client.Command(QStringLiteral("PrintReport"), {{"reportCode", 1}, {"printDoc", false}, {"filename", fileName}});
}

TEST_F(TDocumentFilesTest, AReportGoesOnlyWhereWriteFileMayWrite)
{
    TRawFrameClient &client = SessionClient();
    const QMap<QString, QByteArray> before = Files(Host);
    struct TCase { const char *FileName; int Code; };
    // Each path is sent both as a report target and as a WriteFile target, and both must give the
    // same refusal code.
    const TCase cases[] = {
        {"/base/cfg/ofd.cfg", rcBadConfigFile},   // a configuration file stays JSON
        {"/base/sys/sys.cfg", rcSysCfgRejected},  // the system file needs its check value
        {"/ext/bin/evil.bin", rcBadFileName},
        {"/base/pic/x.txt", rcBadFileName},
        {"/ext/doc/", rcBadParameter},            // a folder's own name
        {"/ext/none/r.pr", rcFolderNotFound},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.FileName);
        EXPECT_EQ(XReport(client, c.FileName)["result"], c.Code);
        // The data is a fixed base64 payload in binary mode; only the path decides the outcome
        // here.
        const TJsonValue write = {{"Path", c.FileName}, {"Mode", "binary"}, {"Data", "I0wwI0ZfeCM="}};
        EXPECT_EQ(client.Command(QStringLiteral("WriteFile"), write)["result"], c.Code);
    }
    // No refused request may add or change any file, and a normal report path in /ext/doc still
    // succeeds afterwards.
    EXPECT_EQ(Files(Host), before);
    EXPECT_EQ(XReport(client, "/ext/doc/x.pr")["result"], 0);
}

TEST_F(TDocumentFilesTest, AReportThatDoesNotFitIsRefusedAndNotWritten)
{
    // Setting the Ext total to the KiB already in use leaves no free space, so the report must
    // fail with rcNoSpace and leave no file behind.
    Host.WithState([](TRegisterState &state) { state.ExtBase.Total = state.Files.UsedKiB(TVolume::Ext); });
    TRawFrameClient &client = SessionClient();
    EXPECT_EQ(XReport(client, "/ext/doc/x.pr")["result"], rcNoSpace);
    EXPECT_FALSE(Files(Host).contains(QStringLiteral("/ext/doc/x.pr")));
}

TEST_F(TDocumentFilesTest, TheMarkingReportKeepsItsNotificationsWhenItsFileIsRefused)
{
    // Puts the last registration in offline mode and adds one marking notification, so
    // FnOfflineConfirm has something to form.
    Host.WithState([](TRegisterState &state) {
        TJson::Set(state.FiscalDrive.Registrations.last(), u"kkt.mode.offline", true);
        state.FiscalDrive.Notifications = {{1, state.NowDateTime(), "0104600000000000215abc", 1, 10000}};
    });
    TRawFrameClient &client = SessionClient();
    const QMap<QString, QByteArray> before = Files(Host);
    const TJsonValue request = {{"isForming", true}, {"isAccept", true}, {"filename", "/base/cfg/ofd.cfg"}};
    // The report is aimed at a configuration file, so it is refused with rcBadConfigFile, no file
    // changes, and the one notification is not used up.
    EXPECT_EQ(client.Command(QStringLiteral("FnOfflineConfirm"), request)["result"], rcBadConfigFile);
    EXPECT_EQ(Files(Host), before);
    Host.WithState([](TRegisterState &state) { EXPECT_EQ(state.FiscalDrive.Notifications.size(), 1); });
}

} // namespace
