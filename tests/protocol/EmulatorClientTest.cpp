/*
 * Runs the protocol client against an in-process register emulator over a real socket and checks
 * whole exchanges from start to end. The fixture starts the emulator in SetUp. Each test then
 * connects, opens a session with a login, and runs commands whose results are compared with the
 * state the register reports. Fault settings made through Faults() change how the emulator answers
 * until Reset is called, so one test can run several broken answers in turn. The last test starts
 * two emulators, one after the other, on the same state file to see what is kept across a restart.
 */
#include "emulator/EmulatorHost.h"
#include "emulator/RegisterState.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "protocol/TransferLimits.h"
#include "support/StandInLogin.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

#include <gtest/gtest.h>

#include <memory>

namespace {

class EmulatorClientTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Register.Start()); }

    // Connects the fixture's client to the emulator's address and port. A failure is recorded with
    // the client's own error text and is also returned, so callers can ASSERT on it. The read
    // timeout is a parameter because the largest-file test passes 30000 instead of the usual 3000.
    bool Connect(int readTimeout = 3000)
    {
        const bool connected = Client.Connect({.IPAddress = Register.Address(),
                                               .TcpPort = Register.Port(),
                                               .ConnectTimeout = 1000,
                                               .ReadTimeout = readTimeout,
                                               .ReadTimeoutConstant = 0});
        EXPECT_TRUE(connected) << Client.ErrorMessage().toStdString();
        return connected;
    }

    TEmulatorHost Register;
    TQZFRZorv740Protocol Client;
};

} // namespace

TEST_F(EmulatorClientTest, SessionAndInformationCommands)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Client.OpenSession(StandInLogin())) << Client.ErrorMessage().toStdString();
    EXPECT_FALSE(Client.SessionInfo().ProtocolVer.isEmpty());

    ASSERT_TRUE(Client.GetCommonInfo(TSessionEnd::Keep)) << Client.ErrorMessage().toStdString();
    EXPECT_EQ(Client.CommonInfo().Model, QStringLiteral("Зорвик-740Ф"));
    EXPECT_FALSE(Client.CommonInfo().KktNum.isEmpty());

    ASSERT_TRUE(Client.GetStatusInfo(TSessionEnd::Keep));
    const TStatusInfo &status = Client.StatusInfo();
    EXPECT_EQ(status.KktNum, Client.CommonInfo().KktNum);
    EXPECT_EQ(status.FNInfo.Status, fsFiscalMode);
    EXPECT_GE(status.FNInfo.RegistrationCount, 1);
    EXPECT_FALSE(status.ShiftInfo.IsOpen);

    int shiftNum = -1;
    ASSERT_TRUE(Client.GetShiftNumFromFN(shiftNum, TSessionEnd::Keep));
    EXPECT_EQ(shiftNum, status.ShiftInfo.Num);

    // Setting the clock moves the register's clock, reading it back agrees.
    const TDateTime target = *TDateTime::EncodeDate(2030, 6, 15) + *TDateTime::EncodeTime(10, 20, 30);
    ASSERT_TRUE(Client.SetDateTime(target, TSessionEnd::Keep));
    TDateTime clock;
    ASSERT_TRUE(Client.GetDateTime(clock, TSessionEnd::Keep));
    // The allowed gap is five seconds expressed in the days unit of Value(): 5 / 86400 is about
    // 0.0000579.
    EXPECT_NEAR(clock.Value(), target.Value(), 5.0 / 86400);

    ASSERT_TRUE(Client.CloseSession());
    // The register ended the session: commands are refused now.
    EXPECT_FALSE(Client.GetCommonInfo(TSessionEnd::Keep));
    // A positive code is the register's own refusal. Local failures use -1, as the fault test
    // below shows.
    EXPECT_GT(Client.ErrorCode(), 0);
    Client.Disconnect();
}

TEST_F(EmulatorClientTest, WrongCredentialsAreRefusedByTheRegister)
{
    ASSERT_TRUE(Connect());
    // A wrong connection password is refused at OpenSession itself. The wrong user password below
    // is accepted there and only fails at the first command.
    EXPECT_FALSE(Client.OpenSession({.ConnectionPassword = "wrong", .UserLogin = "admin", .UserPass = "30"}));
    EXPECT_GT(Client.ErrorCode(), 0);
    EXPECT_FALSE(Client.ErrorMessage().isEmpty());

    // A wrong user password only shows at the first command.
    ASSERT_TRUE(Client.OpenSession(StandInLogin("31")));
    EXPECT_FALSE(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_GT(Client.ErrorCode(), 0);
    EXPECT_FALSE(Client.ErrorMessage().isEmpty());
}

TEST_F(EmulatorClientTest, AutoCloseSessionEndsTheSessionOnTheRegister)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Client.OpenSession(StandInLogin()));
    // TSessionEnd::Close makes the register end the session after answering. The client still
    // reports the session as opened, so the next Keep command reaches the register and is refused
    // there with a positive code.
    ASSERT_TRUE(Client.GetCommonInfo(TSessionEnd::Close));
    EXPECT_TRUE(Client.SessionInfo().Opened);
    EXPECT_FALSE(Client.GetCommonInfo(TSessionEnd::Keep));
    EXPECT_GT(Client.ErrorCode(), 0);
}

TEST_F(EmulatorClientTest, FaultsReachTheCallerAsLocalErrors)
{
    // linkSurvives tells whether the socket is still connected after the failed command. Malformed
    // answers keep the link and produce BadAnswerText. A frame cut mid-way, or an answer delayed
    // 600 ms against a 200 ms read timeout, drops the link. Every case reports code -1.
    struct Case { const char *name; TAnswerMode mode; int delayMs; bool linkSurvives; };
    const Case cases[] = {
        {"garbage", amGarbage, 0, true},
        {"array", amArray, 0, true},
        {"cut frame", amCloseMidFrame, 0, false},
        {"late answer", amNormal, 600, false},
    };
    for (const Case &c : cases) {
        TQZFRZorv740Protocol client;
        // A fresh client for each case, with a 200 ms read timeout, so the 600 ms delay of the
        // late-answer case is longer than the client waits.
        ASSERT_TRUE(client.Connect(StandInAddress(Register.Address(), Register.Port(), {.Read = 200}))) << c.name;
        ASSERT_TRUE(client.OpenSession(StandInLogin())) << c.name;
        Register.Faults().SetAnswerMode(c.mode);
        Register.Faults().SetAnswerDelayMs(c.delayMs);
        EXPECT_FALSE(client.GetStatusInfo(TSessionEnd::Keep)) << c.name;
        EXPECT_EQ(client.ErrorCode(), -1) << c.name;
        if (c.linkSurvives) {
            EXPECT_EQ(client.ErrorMessage(), TQZFRZorv740Protocol::BadAnswerText) << c.name;
        }
        EXPECT_EQ(client.Connected(), c.linkSurvives) << c.name;
        // Clears the fault before the next case, so the next client's OpenSession gets a normal
        // answer.
        Register.Faults().Reset();
    }
    // A refusal scripted for GetStatus alone: its code and description reach the caller unchanged,
    // unlike the local -1 above.
    Register.Faults().RefuseCommand("GetStatus", 211, QStringLiteral("Принтер не готов"));
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Client.OpenSession(StandInLogin()));
    EXPECT_FALSE(Client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_EQ(Client.ErrorCode(), 211);
    EXPECT_EQ(Client.ErrorMessage(), QStringLiteral("Принтер не готов"));
}

TEST_F(EmulatorClientTest, ALargeFileTravelsWholeBothWaysAndTheTraceShowsItsSize)
{
    QTemporaryDir traceDir;
    // A client of its own: the trace is complete in the file once the
    // client that wrote it is gone.
    auto client = std::make_unique<TQZFRZorv740Protocol>();
    TQZFRZorv740Protocol &traced = *client;
    traced.SetLogParams(true, traceDir.path());
    ASSERT_TRUE(traced.Connect(StandInAddress(Register.Address(), Register.Port(), {.Read = 3000})));
    ASSERT_TRUE(traced.OpenSession(StandInLogin()));
    // 3,145,729 bytes is one more than a multiple of three, so its Base64 ends in two padding
    // characters and is 4,194,308 characters long.
    QByteArray image(3 * 1024 * 1024 + 1, Qt::Uninitialized);
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 7919) >> 3);
    QBuffer source(&image);
    source.open(QIODevice::ReadOnly);
    std::vector<qint64> sent;
    // The observer gets the bytes sent so far and the total. More than four calls that never
    // decrease show the request leaving in growing pieces.
    traced.SetSentObserver([&sent](qint64 bytes, qint64 total) {
        sent.push_back(bytes);
        EXPECT_LE(bytes, total);
    });
    ASSERT_TRUE(traced.WriteFile(u"/ext/bin/740RU300.bin"_s, &source)) << traced.ErrorMessage().toStdString();
    EXPECT_GT(sent.size(), 4u) << "the request leaves in pieces";
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    // The raw request text kept after the write is exactly what the JSON serializer produces from
    // its own parse, so it is already in the serializer's form.
    EXPECT_EQ(traced.WriteRawData(), TJson::Serialize(*TJson::Parse(traced.WriteRawData())));

    QByteArray read;
    QBuffer target(&read);
    target.open(QIODevice::WriteOnly);
    ASSERT_TRUE(traced.ReadFile(u"/ext/bin/740RU300.bin"_s, &target)) << traced.ErrorMessage().toStdString();
    EXPECT_EQ(read, image);
    client.reset();

    QString trace;
    // The trace lies in one folder per month holding one file per day. All the files are joined so
    // that the check does not depend on which day was written.
    for (const QFileInfo &month : QDir(traceDir.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QFileInfo &day : QDir(month.filePath()).entryInfoList(QDir::Files)) {
            QFile file(day.filePath());
            file.open(QIODevice::ReadOnly);
            trace += QString::fromUtf8(file.readAll());
        }
    // The trace replaces the Base64 of Data with its length. The expected count of 2 covers the
    // WriteFile request and the ReadFile answer, and the check after it confirms that no raw
    // Base64 leaked.
    const QString size = u"\"Data\": \"<%1 символов>\""_s.arg(image.toBase64().size());
    EXPECT_EQ(trace.count(size), 2) << "the request and the answer";
    EXPECT_FALSE(trace.contains(QString::fromLatin1(image.toBase64().left(64))));
}

TEST_F(EmulatorClientTest, TheLargestFileFitsAFrameWhateverItsBytes)
{
    // All 0xFF: Base64 of nothing but '/', each escaped on the wire, the
    // longest frame a file of this size can make.
    const QByteArray image(TTransferLimits::MaxFileSize, char(0xFF));
    // Thirty seconds of read timeout, since this frame is the longest one a file of the maximum
    // size can produce.
    ASSERT_TRUE(Connect(30000));
    ASSERT_TRUE(Client.OpenSession(StandInLogin()));
    QBuffer source;
    source.setData(image);
    source.open(QIODevice::ReadOnly);
    ASSERT_TRUE(Client.WriteFile(u"/ext/bin/740RU300.bin"_s, &source)) << Client.ErrorMessage().toStdString();
    // WithState gives direct access to the emulator's stored files, so the upload is checked on
    // the register side before it is read back.
    Register.WithState([&](TRegisterState &state) {
        const QByteArray *stored = state.Files.Read(u"/ext/bin/740RU300.bin"_s);
        ASSERT_TRUE(stored);
        // EXPECT_TRUE on == instead of EXPECT_EQ, which would print both multi-megabyte arrays on
        // a mismatch.
        EXPECT_TRUE(*stored == image);
    });

    QByteArray read;
    QBuffer target(&read);
    target.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Client.ReadFile(u"/ext/bin/740RU300.bin"_s, &target)) << Client.ErrorMessage().toStdString();
    EXPECT_TRUE(read == image);
}

// Only the first emulator is given the admin password "77". The second is built from the state
// file alone, so logging in with "77" and reading the clock back show that both came from that
// file.
TEST(EmulatorClientState, ClockAndPasswordsSurviveARestart)
{
    QTemporaryDir directory;
    TEmulatorOptions options;
    options.StateFile = directory.filePath("register.json");
    options.AdminPassword = QStringLiteral("77");
    const TDateTime target = *TDateTime::EncodeDate(2031, 1, 2) + *TDateTime::EncodeTime(3, 4, 5);
    {
        // The first emulator and its client live in this block and are destroyed before the second
        // emulator starts on the same state file.
        TEmulatorHost first(options);
        ASSERT_TRUE(first.Start());
        TQZFRZorv740Protocol client;
        ASSERT_TRUE(client.Connect(StandInAddress(first.Address(), first.Port(), {.Read = 3000})));
        ASSERT_TRUE(client.OpenSession(StandInLogin("77")));
        ASSERT_TRUE(client.SetDateTime(target, TSessionEnd::Close));
    }
    TEmulatorHost second(TEmulatorOptions{.StateFile = options.StateFile});
    ASSERT_TRUE(second.Start());
    TQZFRZorv740Protocol client;
    ASSERT_TRUE(client.Connect(StandInAddress(second.Address(), second.Port(), {.Read = 3000})));
    ASSERT_TRUE(client.OpenSession(StandInLogin("77")));
    TDateTime clock;
    ASSERT_TRUE(client.GetDateTime(clock, TSessionEnd::Close)) << client.ErrorMessage().toStdString();
    // Ten seconds in days of tolerance, since the clock keeps running through the restart.
    EXPECT_NEAR(clock.Value(), target.Value(), 10.0 / 86400);
}
