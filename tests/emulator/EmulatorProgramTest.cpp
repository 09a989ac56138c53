#include "RawFrameClient.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString ProgramPath = QStringLiteral(ZORV_EMULATOR_PROGRAM);

TEST(TEmulatorProgramTest, ListensOnAFreePortAndAnswersAFrame)
{
    QProcess program;
    program.start(ProgramPath, {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--admin-password"),
                                QStringLiteral("5555")});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(program.waitForReadyRead(10000)) << program.readAllStandardError().toStdString();
    const QString line = QString::fromUtf8(program.readLine()).trimmed();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^listening on 127\\.0\\.0\\.1:(\\d+)$")).match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();

    TRawFrameClient client;
    ASSERT_TRUE(client.Connect(match.captured(1).toUShort()));
    ASSERT_EQ(client.OpenSession(QStringLiteral("admin"), QStringLiteral("5555"))["result"], 0);
    EXPECT_EQ(client.Command(QStringLiteral("GetCommonInfo"))["model"], "Зорвик-740Ф");

    program.kill();
    program.waitForFinished();
}

TEST(TEmulatorProgramTest, BadArgumentsExitWithCodeTwo)
{
    const QStringList cases[] = {
        {QStringLiteral("--port"), QStringLiteral("abc")},
        {QStringLiteral("--port"), QStringLiteral("65536")},
        {QStringLiteral("--port")},
        {QStringLiteral("--bind"), QStringLiteral("nowhere")},
        {QStringLiteral("--frobnicate")},
        {QStringLiteral("extra")},
    };
    for (const QStringList &arguments : cases) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        QProcess program;
        program.start(ProgramPath, arguments);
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
    for (const char *option : {"--bind", "--port", "--connection-password", "--admin-password", "--state"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
}

} // namespace
