#include "health/HealthReading.h"
#include "protocol/CommandTestSupport.h"
#include "support/QStringPrinter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime ComputerTime(QDate(2026, 3, 10), QTime(12, 0, 0));

QStringList Commands(const QList<TJsonValue> &requests)
{
    QStringList commands;
    for (const TJsonValue &request : requests)
        commands.append(QString::fromStdString(request.value("command", std::string())));
    return commands;
}

// What the register leaves out is noted from its answers; the ОФД is tested
// by the register, the ОИСМ without an address is not.
TEST(HealthReadingTest, NotesWhatTheAnswersLackAndAsksTheRegisterToTestItsServers)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(R"({"result":0,"kktNum":"07400012345678","lidIsClosed":true,
        "shiftInfo":{"isOpen":false},"checkInfo":{"status":0},
        "fnInfo":{"status":1,"expiryDate":"2027-01-01T00:00:00","registration\u0421ount":2,
                  "unsignedDocs":{"qty":0},"unsignedNotifications":{"qty":0}}})");
    bench.Peer.AnswerJson(R"({"result":0,"kktNum":"07400012345678","programVer":"4.2.118"})");
    bench.Peer.AnswerJson(R"({"result":0,"dateTime":"2026-03-10T12:07:30"})");
    const QByteArray ofd =
        R"({"ofd":{"url_ofd":"ofd.example.ru","port_ofd":7777,"timer_ofd":5,"url_oism":"","port_oism":0}})";
    bench.Peer.AnswerJson(R"({"result":0,"Data":")" + ofd.toBase64() + R"("})");
    bench.Peer.AnswerJson(R"({"result":120,"description":"Нет связи с сервером"})");
    ASSERT_TRUE(bench.Connect());

    THealthReading reading;
    ASSERT_TRUE(ReadHealth(bench.Client, [] { return ComputerTime; }, reading));
    EXPECT_EQ(reading.Missing,
              (QSet<QString>{u"paperPresence"_s, u"shiftInfo.is24Expired"_s, u"shiftInfo.lastOpen"_s,
                             u"fnInfo.flags"_s, u"fnInfo.unsignedDocs.firstDateTime"_s,
                             u"fnInfo.unsignedNotifications.firstDateTime"_s, u"programDate"_s, u"ffdTotalVer"_s}));
    EXPECT_EQ(reading.Status.FNInfo.RegistrationCount, 2);
    EXPECT_EQ(reading.Common.ProgramVer, u"4.2.118"_s);
    ASSERT_TRUE(reading.KktClock.has_value());
    EXPECT_EQ(reading.KktClock->ToQDateTime(), ComputerTime.addSecs(7 * 60 + 30));
    EXPECT_EQ(reading.ComputerClock, ComputerTime);
    EXPECT_TRUE(reading.ServersRead);
    EXPECT_TRUE(reading.Ofd.Checked);
    EXPECT_FALSE(reading.Ofd.Reached);
    EXPECT_EQ(reading.Ofd.ErrorCode, 120);
    EXPECT_EQ(reading.Ofd.ErrorMessage, u"Нет связи с сервером"_s);
    EXPECT_FALSE(reading.Oism.Checked);

    const QList<TJsonValue> requests = bench.Requests();
    EXPECT_EQ(Commands(requests), (QStringList{u"GetStatus"_s, u"GetCommonInfo"_s, u"GetDateTime"_s,
                                               u"ReadFile"_s, u"CheckConnect"_s}));
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(Body(requests[4]), Json(R"({"url":"ofd.example.ru","port":7777})"));
    EXPECT_EQ(requests[4]["closeSession"], false) << "the session serves the next check";
}

TEST(HealthReadingTest, AStatusThatCannotBeReadEndsTheReading)
{
    TPeerClient bench;
    bench.Peer.AnswerJson(R"({"result":5,"description":"Занято"})");
    ASSERT_TRUE(bench.Connect());
    THealthReading reading;
    EXPECT_FALSE(ReadHealth(bench.Client, [] { return ComputerTime; }, reading));
    EXPECT_EQ(bench.Client.ErrorCode(), 5);
    EXPECT_EQ(bench.Requests().size(), 1);
}

} // namespace
