// The register's limits: connections, unfinished frames, the size of its
// volumes and of what it remembers, and a state file that does not grow with
// every change.
#include "EmulatorFixture.h"

#include "emulator/Refusals.h"
#include "emulator/RegisterStateJson.h"
#include "emulator/ServerFraming.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

namespace {

using TLimitsTest = TEmulatorTest;

TJsonValue WriteRequest(const QString &path, const QByteArray &content)
{
    return {{"Path", path.toStdString()}, {"Mode", "binary"}, {"Data", content.toBase64().toStdString()}};
}

ino_t Inode(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

qint64 ExtFree(TRawFrameClient &client)
{
    return client.Command(QStringLiteral("GetStatus"))["extBase"]["free"].get<qint64>();
}

// "CheckMarkingCode" of the code, then "AcceptMarkingCode" when it was taken.
int CheckAndAccept(TRawFrameClient &client, const QByteArray &code)
{
    const TJsonValue check = {{"mc", code.toBase64().toStdString()}, {"plannedStatus", 1}, {"qty", 10000},
                              {"measureUnit", 0}, {"processingMode", 0}};
    const int result = client.Command(QStringLiteral("CheckMarkingCode"), check)["result"].get<int>();
    return result != 0 ? result : client.Command(QStringLiteral("AcceptMarkingCode"))["result"].get<int>();
}

} // namespace

TEST_F(TLimitsTest, AClientBeyondTheLimitGetsTheBusyAnswerAtOnce)
{
    Host.Settings().SetMaxConnections(2);
    TRawFrameClient &first = SessionClient();
    Connect(); // silent, yet served
    for (const bool asks : {false, true, false}) {
        TRawFrameClient turnedAway;
        ASSERT_TRUE(turnedAway.Connect(Host.Port()));
        // Whether it waits or asks at once, the busy answer is what it reads.
        TJsonValue refusal = asks ? turnedAway.OpenSession()
                                        : TJson::Parse(turnedAway.ReadFrame().value_or("")).value_or(TJsonValue());
        EXPECT_EQ(refusal["result"], rcBusy) << asks;
        EXPECT_EQ(refusal["description"], TRefusals::Busy().Text.toStdString());
        EXPECT_TRUE(turnedAway.WaitClosed());
    }
    EXPECT_EQ(first.Command(QStringLiteral("GetStatus"))["result"], 0);
}

// Silent clients cannot keep the register's places taken for ever.
TEST_F(TLimitsTest, ASilentConnectionIsClosedAfterTheIdleTime)
{
    Host.Settings().SetMaxConnections(2);
    Host.Settings().SetIdleMs(200);
    TRawFrameClient &silent = Connect();
    TRawFrameClient &quietAfterASession = SessionClient();
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(quietAfterASession.WaitClosed());
    EXPECT_TRUE(silent.Pending().isEmpty()) << "closed without an answer";

    // The places are free again; a client that keeps talking keeps its own.
    TRawFrameClient &talking = SessionClient();
    for (int i = 0; i < 6; ++i) {
        QThread::msleep(100);
        ASSERT_EQ(talking.Command(QStringLiteral("GetStatus"))["result"], 0) << i;
    }
}

TEST_F(TLimitsTest, AnUnfinishedFrameIsDroppedWhenItStallsOrTrickles)
{
    Host.Settings().SetFrameIdleMs(100);
    TRawFrameClient &bystander = SessionClient();

    TRawFrameClient stalled;
    ASSERT_TRUE(stalled.Connect(Host.Port()));
    stalled.SendBytes(TServerFraming::Header(TServerFraming::MaxBodySize)); // the largest prefix, no body
    EXPECT_TRUE(stalled.WaitClosed(3000));

    // One byte every 50 ms never idles for 100 ms, yet the frame has 600 ms.
    TRawFrameClient trickling;
    ASSERT_TRUE(trickling.Connect(Host.Port()));
    trickling.SendBytes(TServerFraming::Header(1000));
    bool closed = false;
    for (int i = 0; i < 60 && !closed; ++i) {
        trickling.SendBytes("x");
        closed = trickling.WaitClosed(50);
    }
    EXPECT_TRUE(closed);

    // Between whole frames a connection may stay quiet up to the idle time.
    QThread::msleep(300);
    EXPECT_EQ(bystander.Command(QStringLiteral("GetStatus"))["result"], 0);
}

TEST_F(TLimitsTest, VolumesReportTrueFreeSpaceAndRefuseWhatDoesNotFit)
{
    Host.WithState([](TRegisterState &state) { state.ExtBase.Total = state.Files.UsedKiB(TVolume::Ext) + 100; });
    TRawFrameClient &client = SessionClient();
    EXPECT_EQ(ExtFree(client), 100);
    const QString path = QStringLiteral("/ext/doc/big.bin");
    ASSERT_EQ(client.Command(QStringLiteral("WriteFile"), WriteRequest(path, QByteArray(60 * 1024, 'a')))["result"], 0);
    EXPECT_EQ(ExtFree(client), 40);
    const TJsonValue refused =
        client.Command(QStringLiteral("WriteFile"), WriteRequest(QStringLiteral("/ext/doc/b2.bin"), QByteArray(41 * 1024, 'b')));
    EXPECT_EQ(refused["result"], rcNoSpace);
    EXPECT_EQ(ExtFree(client), 40);
    // Replacing a file gives its own space back first.
    EXPECT_EQ(client.Command(QStringLiteral("WriteFile"), WriteRequest(path, QByteArray(100 * 1024, 'c')))["result"], 0);
    EXPECT_EQ(ExtFree(client), 0);
    EXPECT_EQ(client.Command(QStringLiteral("RemoveFile"), {{"Path", path.toStdString()}})["result"], 0);
    EXPECT_EQ(ExtFree(client), 100);
}

TEST_F(TLimitsTest, TheTableOfAcceptedCodesIsBoundedInCountAndCodeSize)
{
    Host.Settings().SetOnlineCheckPolls(0);
    constexpr int limit = TFiscalDriveState::ValidationTableLimit;
    Host.WithState([](TRegisterState &state) {
        for (int i = 0; i < limit; ++i)
            state.FiscalDrive.ValidationTable.append("old" + QByteArray::number(i));
    });
    TRawFrameClient &client = SessionClient();
    const QByteArray longest(TFiscalDriveState::MarkingCodeLimit, 'c');
    EXPECT_EQ(CheckAndAccept(client, longest + 'c'), rcBadMarkingCode);
    ASSERT_EQ(CheckAndAccept(client, longest), 0);
    Host.WithState([&](TRegisterState &state) {
        const QList<QByteArray> &table = state.FiscalDrive.ValidationTable;
        ASSERT_EQ(table.size(), limit);
        EXPECT_EQ(table.first(), "old1"); // the oldest made room
        EXPECT_EQ(table.last(), longest);
    });
}

// Each file's contents lie in a file of their own: a change writes only what
// changed, and the state file stays small.
TEST(TEmulatorStateFileTest, FileContentsAreStoredApartAndWrittenOnlyWhenChanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEmulatorOptions options;
    options.StateFile = dir.filePath(QStringLiteral("register.json"));
    const QByteArray picture(512 * 1024, 'p');
    const QString blob = options.StateFile + QStringLiteral(".files/")
                         + TRegisterStateJson::BlobName(QStringLiteral("/BASE/PIC/logo.bmp"));
    {
        TEmulatorHost host(options);
        ASSERT_TRUE(host.Start());
        TRawFrameClient client;
        ASSERT_TRUE(client.Connect(host.Port()));
        ASSERT_EQ(client.OpenSession()["result"], 0);
        ASSERT_EQ(client.Command(QStringLiteral("WriteFile"), WriteRequest(QStringLiteral("/base/pic/logo.bmp"), picture))["result"], 0);
        ASSERT_TRUE(QFile::exists(blob));
        // Every write goes to a new file renamed into place: a new inode.
        const ino_t written = Inode(blob);
        ASSERT_EQ(client.Command(QStringLiteral("WriteFile"), WriteRequest(QStringLiteral("/ext/doc/a.txt"), "a"))["result"], 0);
        EXPECT_EQ(Inode(blob), written);
        EXPECT_LT(QFileInfo(options.StateFile).size(), qint64(picture.size()));
        ASSERT_EQ(client.Command(QStringLiteral("RemoveFile"), {{"Path", "/ext/doc/a.txt"}})["result"], 0);
        EXPECT_FALSE(QFile::exists(options.StateFile + QStringLiteral(".files/")
                                   + TRegisterStateJson::BlobName(QStringLiteral("/ext/doc/a.txt"))));
    }
    TEmulatorHost host(TEmulatorOptions{.StateFile = options.StateFile});
    QString error;
    ASSERT_TRUE(host.Start(&error)) << error.toStdString();
    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(host.Port()));
    ASSERT_EQ(client.OpenSession()["result"], 0);
    const TJsonValue read = client.Command(QStringLiteral("ReadFile"), {{"Path", "/base/pic/LOGO.BMP"}, {"Mode", "binary"}});
    // A long "Data" in Base64 is read into the document as the bytes it holds.
    ASSERT_TRUE(read["Data"].is_binary());
    const auto &bytes = read["Data"].get_binary();
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())), picture);
}

namespace {

// What is printed is remembered as its head only, so neither the register's
// memory nor its state file grows with the size of a text.
TEST(TEmulatorStateFileTest, APrintedTextIsKeptCutAndTheStateFileStaysSmall)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TEmulatorOptions options;
    options.StateFile = dir.filePath(QStringLiteral("register.json"));
    TEmulatorHost host(options);
    ASSERT_TRUE(host.Start());
    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(host.Port()));
    ASSERT_EQ(client.OpenSession()["result"], 0);
    ASSERT_EQ(client.Command(QStringLiteral("Print"), {{"text", "x"}})["result"], 0);
    const qint64 small = QFileInfo(options.StateFile).size();

    const QString text = QString(1024 * 1024, u'a') + QStringLiteral("end");
    ASSERT_EQ(client.Command(QStringLiteral("Print"), {{"text", text.toStdString()}})["result"], 0);
    host.WithState([&](TRegisterState &state) {
        EXPECT_EQ(state.DeviceLog.last().Text, text.left(TRegisterState::DeviceLogTextLimit));
    });
    EXPECT_LT(QFileInfo(options.StateFile).size() - small, 2 * TRegisterState::DeviceLogTextLimit);
}

} // namespace
