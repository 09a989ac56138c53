/*
 * Runs one traced client operation against a scripted peer, then reads the day's trace file to
 * check its layout, masking, sharing, labels and the cases where nothing is written. The helper
 * connects, opens a session, sends GetCommonInfo with a given answer and disconnects. The file is
 * looked up under root/yyyy.MM/Zorv740_yyyy.MM.dd.log. Lines end in CRLF, and each entry starts
 * with a [hh:mm:ss.zzz] stamp.
 */
#include "ScriptedPeer.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "support/StandInLogin.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString TraceFileOfToday(const QString &root)
{
    const QDate today = QDate::currentDate();
    // One folder per month and one file per day, both named from today's date.
    return root + "/" + today.toString("yyyy.MM") + "/Zorv740_" + today.toString("yyyy.MM.dd") + ".log";
}

QString ReadAll(const QString &path)
{
    QFile file(path);
    // A missing file reads as an empty string, so the content checks fail instead of the read
    // throwing.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One operation: connect, open a session, one command answered with
// `answer`, close.
void RunTracedOperation(const QString &directory, const QByteArray &answer, const QString &label = {})
{
    TScriptedPeer peer;
    // The first answer serves OpenSession. The second is framed raw, so it can be text that is not
    // JSON.
    peer.AnswerJson(R"({"result":0,"sessionKey":"k3y","protocolVer":"2.1"})");
    peer.Answer(TScriptedPeer::Frame(answer));
    TQZFRZorv740Protocol client;
    client.SetLogParams(true, directory);
    client.SetTraceLabel(label);
    ASSERT_TRUE(client.Connect(StandInAddress("127.0.0.1", peer.Port(), {.Read = 1000})));
    ASSERT_TRUE(client.OpenSession(StandInLogin()));
    // The result is not checked, because the tests look only at what was traced.
    client.GetCommonInfo(TSessionEnd::Keep);
    client.Disconnect();
}

} // namespace

TEST(ProtocolTrace, SessionTraceHidesSecrets)
{
    QTemporaryDir root;
    RunTracedOperation(root.path(), "not json");
    const QString trace = ReadAll(TraceFileOfToday(root.path()));
    const QStringList lines = trace.split("\r\n");

    const QRegularExpression stampOnly(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] $)");
    ASSERT_GE(lines.size(), 3);
    // The file starts with an entry that holds only a stamp and a space.
    EXPECT_TRUE(stampOnly.match(lines[0]).hasMatch()) << lines[0].toStdString();
    // The port is taken from the line itself, since the peer picks it at run time.
    EXPECT_TRUE(lines[1].endsWith("] Connect to 127.0.0.1:" + lines[1].section(':', -1)));
    EXPECT_TRUE(lines[1].contains("] Connect to 127.0.0.1:"));
    EXPECT_EQ(lines[2], QString()); // the text ended in a line break of its own
    // Both line endings are accepted inside the pretty-printed request that follows the header
    // line.
    EXPECT_TRUE(trace.contains("] -> ECR\r\n{\r\n") || trace.contains("] -> ECR\r\n{\n"));
    EXPECT_TRUE(trace.contains("\"login\": \"admin\""));
    EXPECT_FALSE(trace.contains("Talvoni"));
    EXPECT_TRUE(trace.contains("\"authHash\": \"********\""));
    // authHash is masked, and no run of 64 lowercase hex digits appears anywhere else in the file
    // either.
    EXPECT_FALSE(QRegularExpression("[0-9a-f]{64}").match(trace).hasMatch());
    // The non-JSON answer is traced as received, followed by its own parsing error entry.
    EXPECT_TRUE(trace.contains("] <- ECR\r\nnot json\r\n"));
    EXPECT_TRUE(trace.contains("] JSON parsing error\r\n"));
    EXPECT_TRUE(trace.contains("] Disconnect\r\n"));
}

TEST(ProtocolTrace, ClientsOfOneDayShareTheFile)
{
    QTemporaryDir root;
    RunTracedOperation(root.path(), R"({"result":0,"kktNum":"first"})");
    RunTracedOperation(root.path(), R"({"result":0,"kktNum":"second"})");
    const QString trace = ReadAll(TraceFileOfToday(root.path()));
    // Two clients on the same day append to one file: both Connect entries appear in run order,
    // under a single month folder.
    EXPECT_EQ(trace.count("Connect to"), 2);
    EXPECT_LT(trace.indexOf("first"), trace.indexOf("second"));
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

TEST(ProtocolTrace, ALabelledClientMarksEveryEntry)
{
    QTemporaryDir root;
    RunTracedOperation(root.path(), R"({"result":0})", "127.0.0.1:49400");
    const QString trace = ReadAll(TraceFileOfToday(root.path()));
    const QRegularExpression entry(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] (.*)$)");
    int entries = 0;
    for (const QString &line : trace.split("\r\n")) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        ++entries;
        EXPECT_TRUE(match.captured(1).startsWith("[127.0.0.1:49400] ")) << line.toStdString();
    }
    // Each stamped entry carries the label in brackets right after the stamp, and at least six of
    // them must be present.
    EXPECT_GE(entries, 6);
}

TEST(ProtocolTrace, NothingWithoutDirectoryOrWhenOff)
{
    QTemporaryDir root;
    TScriptedPeer peer;
    TQZFRZorv740Protocol client;
    // Logging switched on with an empty directory writes nothing. Switching logging off before
    // Disconnect writes nothing, even with a directory set.
    client.SetLogParams(true, QString());
    client.Connect(StandInAddress("127.0.0.1", peer.Port(), {.Read = 1000}));
    client.SetLogParams(false, root.path());
    client.Disconnect();
    EXPECT_TRUE(QDir(root.path()).isEmpty());
}
