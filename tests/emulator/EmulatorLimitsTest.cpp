// The register's limits: connections, unfinished frames, the size of its
// volumes, and a state file that does not grow with every change.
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

} // namespace

TEST_F(TLimitsTest, ConnectionsBeyondTheLimitAreClosed)
{
    Host.Settings().SetMaxConnections(2);
    TRawFrameClient &first = SessionClient();
    SessionClient();
    {
        TRawFrameClient third;
        ASSERT_TRUE(third.Connect(Host.Port()));
        EXPECT_TRUE(third.WaitClosed());
    }
    EXPECT_EQ(first.Command(QStringLiteral("GetStatus"))["result"], 0);
}

TEST_F(TLimitsTest, AnUnfinishedFrameIsDroppedWhenItStallsOrTrickles)
{
    Host.Settings().SetFrameIdleMs(100);
    TRawFrameClient &bystander = SessionClient();

    TRawFrameClient stalled;
    ASSERT_TRUE(stalled.Connect(Host.Port()));
    stalled.SendBytes(TServerFraming::Header(TServerFraming::MaxBodySize)); // a 64 MiB prefix, no body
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

    // Between whole frames a connection may stay quiet as long as it likes.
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
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(read["Data"].get<std::string>())), picture);
}
