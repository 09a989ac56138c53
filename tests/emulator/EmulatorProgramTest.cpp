/*
 * Runs the built emulator program as a child process and talks to it over loopback.
 * TRunningProgram starts it with "--port 0", reads the chosen port from the first line it prints,
 * and kills it when it goes out of scope. The tests check how command-line arguments are parsed
 * and refused, the help text, whether behaviour switches and drop switches reach the register,
 * whether passwords survive in a state file, and how the program handles the open-file limit when
 * it runs many registers.
 */
#include "RawFrameClient.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "support/StandInLogin.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Every test here starts this executable, whose path is set by the ZORV_EMULATOR_PROGRAM macro.
const QString ProgramPath = QStringLiteral(ZORV_EMULATOR_PROGRAM);

// Runs the program on a free port and reads the port from its first line.
class TRunningProgram
{
public:
    // The given arguments follow "--port 0", so the program picks a free port itself. Port stays 0
    // if the process fails to start, prints nothing within 10 s, or prints a first line other than
    // the exact listening line, and the tests check for that with ASSERT_NE(Port, 0).
    explicit TRunningProgram(QStringList arguments)
    {
        FProcess.start(ProgramPath, QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
        if (!FProcess.waitForStarted() || !FProcess.waitForReadyRead(10000))
            return;
        // Only the first line is read, and the pattern is anchored at both ends, so extra text on
        // that line leaves Port at 0.
        const QString line = QString::fromUtf8(FProcess.readLine()).trimmed();
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$")).match(line);
        if (match.hasMatch())
            Port = match.captured(1).toUShort();
    }

    ~TRunningProgram()
    {
        // The process is killed and then waited for, so no program outlives its test or still
        // holds a port or a state file when the next one starts.
        FProcess.kill();
        FProcess.waitForFinished();
    }

    quint16 Port = 0;

private:
    QProcess FProcess;
};

TEST(TEmulatorProgramTest, ListensOnAFreePortAndAnswersAFrame)
{
    TRunningProgram program({QStringLiteral("--admin-password"), QStringLiteral("5555")});
    ASSERT_NE(program.Port, 0);
    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(program.Port));
    ASSERT_EQ(client.OpenSession(QStringLiteral("admin"), QStringLiteral("5555"))["result"], 0);
    EXPECT_EQ(client.Command(QStringLiteral("GetCommonInfo"))["model"], "Зорвик-740Ф");
}

TEST(TEmulatorProgramTest, PasswordsGivenOnTheCommandLineWinOverTheStateFile)
{
    QTemporaryDir dir;
    const QString state = dir.filePath(QStringLiteral("state.json"));
    {
        // This run is killed at the end of its block, so password "1" can reach later runs only
        // through what the program wrote to the state file before it was killed.
        TRunningProgram program({QStringLiteral("--state"), state, QStringLiteral("--admin-password"), QStringLiteral("1")});
        ASSERT_NE(program.Port, 0);
    }
    // The OpenSession result is ignored, and a wrong password shows up as the following
    // GetDateTime failing. Traced: the stored "1" opens and "30" does not; "--admin-password 2"
    // beats the stored "1"; a later run with no switch still accepts "2", so the command-line
    // value was written back to the state file.
    const auto opens = [&](const QStringList &arguments, const QString &password) {
        TRunningProgram program(QStringList{QStringLiteral("--state"), state} + arguments);
        TRawFrameClient client;
        EXPECT_TRUE(client.Connect(program.Port));
        client.OpenSession(QStringLiteral("admin"), password);
        return client.Command(QStringLiteral("GetDateTime"))["result"] == 0;
    };
    EXPECT_TRUE(opens({}, QStringLiteral("1")));
    EXPECT_FALSE(opens({}, QStringLiteral("30")));
    EXPECT_TRUE(opens({QStringLiteral("--admin-password"), QStringLiteral("2")}, QStringLiteral("2")));
    EXPECT_TRUE(opens({}, QStringLiteral("2")));
}

TEST(TEmulatorProgramTest, BadArgumentsExitWithCodeTwo)
{
    // Each case must make the program exit with code 2, write to stderr and print nothing on
    // stdout. The cases include a port outside 0..65535, a missing value, a reachable host with no
    // port or port 0, a drop switch with an empty command name, and one with occurrence 0.
    const QStringList cases[] = {
        {QStringLiteral("--port"), QStringLiteral("abc")},
        {QStringLiteral("--port"), QStringLiteral("65536")},
        {QStringLiteral("--port")},
        {QStringLiteral("--bind"), QStringLiteral("nowhere")},
        {QStringLiteral("--frobnicate")},
        {QStringLiteral("extra")},
        {QStringLiteral("--restart-seconds"), QStringLiteral("soon")},
        {QStringLiteral("--reachable"), QStringLiteral("ofd.example.ru")},
        {QStringLiteral("--reachable"), QStringLiteral("ofd.example.ru:0")},
        {QStringLiteral("--online-check-polls"), QStringLiteral("-1")},
        {QStringLiteral("--drop-after"), QStringLiteral(":2")},
        {QStringLiteral("--drop-before"), QStringLiteral("OpenShift:0")},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.start(ProgramPath, arguments);
        // A program that accepted its arguments and started listening would not finish within 10
        // s, so this assertion also catches arguments that should have been refused.
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 2);
        EXPECT_FALSE(program.readAllStandardError().isEmpty());
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

TEST(TEmulatorProgramTest, HelpListsTheOptions)
{
    QProcess program;
    program.start(ProgramPath, {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString help = QString::fromUtf8(program.readAllStandardOutput());
    for (const char *option : {"--bind", "--port", "--connection-password", "--admin-password", "--state",
                               "--restart-seconds", "--legacy-firmware", "--reachable", "--online-check-polls",
                               "--print-fail-639", "--unprinted-receipts", "--drop-after", "--drop-before",
                               "--away-after-drop"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
}

TEST(TEmulatorProgramTest, BehaviourSwitchesReachTheRegister)
{
    // "--reachable" takes host:port. A CheckConnect to exactly that pair answers 0, and a
    // different pair is refused.
    TRunningProgram program({QStringLiteral("--legacy-firmware"), QStringLiteral("--reachable"),
                             QStringLiteral("kkt-test.local:8080")});
    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(program.Port));
    ASSERT_EQ(client.OpenSession()["result"], 0);
    EXPECT_EQ(client.Command(QStringLiteral("GetStatus"))["fnInfo"]["status"], 3); // fiscal mode, old numbering
    EXPECT_EQ(client.Command(QStringLiteral("CheckConnect"), {{"url", "kkt-test.local"}, {"port", 8080}})["result"], 0);
    EXPECT_NE(client.Command(QStringLiteral("CheckConnect"), {{"url", "ofd.zorv-test.ru"}, {"port", 7777}})["result"], 0);
}

TEST(TEmulatorProgramTest, DropSwitchesAimAtACommandAndItsOccurrence)
{
    // The first GetStatus is answered and the second is dropped. The first OpenShift is dropped
    // before it runs, which the last check confirms because the shift is still closed.
    TRunningProgram program({QStringLiteral("--drop-after"), QStringLiteral("GetStatus:2"),
                             QStringLiteral("--drop-before"), QStringLiteral("OpenShift")});
    ASSERT_NE(program.Port, 0);
    TQZFRZorv740Protocol client;
    // The connection is closed after each drop, so this reconnects with 3000 ms connect and read
    // timeouts and opens a new session before the next step.
    const auto session = [&] {
        return client.Connect(
                   StandInAddress(QStringLiteral("127.0.0.1"), program.Port, {.Connect = 3000, .Read = 3000}))
            && client.OpenSession(StandInLogin());
    };
    ASSERT_TRUE(session());
    EXPECT_TRUE(client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_FALSE(client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_TRUE(client.AnswerLost());
    ASSERT_TRUE(session());
    int shiftNum = 0;
    EXPECT_FALSE(client.OpenShift({}, shiftNum, true, {}, TSessionEnd::Keep));
    EXPECT_TRUE(client.AnswerLost());
    ASSERT_TRUE(session());
    ASSERT_TRUE(client.GetStatusInfo(TSessionEnd::Keep));
    EXPECT_FALSE(client.StatusInfo().ShiftInfo.IsOpen) << "dropped before it was performed";
}

// Each register holds a few open files; the usual soft limit of 1024 serves
// far fewer than the most registers. The program takes what the hard limit
// allows and refuses, before it starts any, a count that is beyond it.
TEST(TEmulatorProgramTest, ManyRegistersRaiseTheOpenFileLimitOrAreRefused)
{
    constexpr int Registers = 300;
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    // The hard limit must be infinite or at least 8192 for 300 registers. Otherwise the test is
    // skipped instead of failing.
    if (own.rlim_max != RLIM_INFINITY && own.rlim_max < 8 * 1024)
        GTEST_SKIP() << "the hard limit here serves no " << Registers << " registers";
    const auto start = [](QProcess &program, rlim_t soft, rlim_t hard) {
        // The modifier runs in the child before the program executes, so the new limit applies
        // only to the child and never to this test process.
        program.setChildProcessModifier([soft, hard] {
            const rlimit limit{soft, hard};
            ::setrlimit(RLIMIT_NOFILE, &limit);
        });
        program.start(ProgramPath, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--registers"),
                                    QString::number(Registers)});
    };
    {
        QProcess program;
        // The soft limit is 256 and the hard limit is this process's own. The program must raise
        // its own soft limit to bring up all 300 listeners. The loop counts listening lines until
        // it reaches 300 or 10 s pass with no output.
        start(program, 256, own.rlim_max);
        int listening = 0;
        while (listening < Registers && program.waitForReadyRead(10000))
            while (program.canReadLine())
                listening += program.readLine().startsWith("listening on ") ? 1 : 0;
        EXPECT_EQ(listening, Registers) << program.readAllStandardError().toStdString();
        EXPECT_EQ(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
    }
    {
        QProcess program;
        // A hard limit of 256 cannot be raised, so the program has to refuse before any register
        // starts: exit code 2, a message naming the count, and no listening line on stdout.
        start(program, 256, 256);
        ASSERT_TRUE(program.waitForFinished(10000));
        EXPECT_EQ(program.exitCode(), 2);
        const QString error = QString::fromUtf8(program.readAllStandardError());
        EXPECT_TRUE(error.contains(QStringLiteral("300 registers need"))) << error.toStdString();
        EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
    }
}

} // namespace
