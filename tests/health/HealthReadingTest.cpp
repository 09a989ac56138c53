/*
 * Tests ReadHealth, which fills a THealthReading by sending GetStatus, GetCommonInfo, GetDateTime
 * and ReadFile, then CheckConnect for a server address found in the read file, and HealthFindings,
 * which turns a reading into rows. Each test queues the register's answers in TPeerClient in the
 * order the requests will come. The computer's clock is injected as a function returning a fixed
 * time, so clock differences come out exact.
 */
#include "health/HealthFindings.h"
#include "health/HealthReading.h"
#include "protocol/CommandTestSupport.h"
#include "support/QStringPrinter.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QDateTime ComputerTime(QDate(2026, 3, 10), QTime(12, 0, 0));

// Collects each captured request's command name, or an empty string where none is given, so the
// request order can be compared as a list.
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
    // The status answer lacks paperPresence, flags, the shift's expiry and opening time, and gives
    // unsigned documents and notifications only as counts, so each of those lands in Missing.
    bench.Peer.AnswerJson(R"({"result":0,"kktNum":"07400012345678","lidIsClosed":true,
        "shiftInfo":{"isOpen":false},"checkInfo":{"status":0},
        "fnInfo":{"status":1,"expiryDate":"2027-01-01T00:00:00","registration\u0421ount":2,
                  "unsignedDocs":{"qty":0},"unsignedNotifications":{"qty":0}}})");
    bench.Peer.AnswerJson(R"({"result":0,"kktNum":"07400012345678","programVer":"4.2.118"})");
    bench.Peer.AnswerJson(R"({"result":0,"dateTime":"2026-03-10T12:07:30"})");
    // The settings file comes back base64-encoded in Data; the empty ОИСМ address and zero port
    // leave that server unchecked, so only one CheckConnect is sent.
    const QByteArray ofd =
        R"({"ofd":{"url_ofd":"ofd.example.ru","port_ofd":7777,"timer_ofd":5,"url_oism":"","port_oism":0}})";
    bench.Peer.AnswerJson(R"({"result":0,"Data":")" + ofd.toBase64() + R"("})");
    // Result 120 to CheckConnect marks the ОФД as checked but not reached, keeping the code and
    // the description.
    bench.Peer.AnswerJson(R"({"result":120,"description":"Нет связи с сервером"})");
    ASSERT_TRUE(bench.Connect());

    THealthReading reading;
    ASSERT_TRUE(ReadHealth(bench.Client, [] { return ComputerTime; }, reading));
    EXPECT_EQ(reading.Missing,
              (QSet<QString>{u"paperPresence"_s, u"shiftInfo.is24Expired"_s, u"shiftInfo.lastOpen"_s,
                             u"fnInfo.flags"_s, u"fnInfo.unsignedDocs.firstDateTime"_s,
                             u"fnInfo.unsignedNotifications.firstDateTime"_s, u"programDate"_s, u"ffdTotalVer"_s}));
    // The count is taken from the member as the answer spells it, escape included.
    EXPECT_EQ(reading.Status.FNInfo.RegistrationCount, 2);
    EXPECT_EQ(reading.Common.ProgramVer, u"4.2.118"_s);
    ASSERT_TRUE(reading.KktClock.has_value());
    // The register reads 12:07:30 against the injected 12:00:00, 450 seconds ahead.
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
    // A failing first request makes ReadHealth return false, with the client holding the
    // register's code 5, and nothing further is sent.
    EXPECT_FALSE(ReadHealth(bench.Client, [] { return ComputerTime; }, reading));
    EXPECT_EQ(bench.Client.ErrorCode(), 5);
    EXPECT_EQ(bench.Requests().size(), 1);
}

// A member the register gives as null is as missing as one it leaves out:
// the record would read it as its default, a verdict the register never gave.
TEST(HealthReadingTest, ANullMemberGivesNoVerdict)
{
    // Runs one reading with the given fnInfo and returns what it noted as missing, plus the
    // findings keyed by check name. The fourth answer fails ReadFile, yet ReadHealth still returns
    // true, so a failed settings read does not end the reading.
    const auto findings = [](const QByteArray &fnInfo) {
        TPeerClient bench;
        bench.Peer.AnswerJson(R"({"result":0,"paperPresence":true,"lidIsClosed":true,
            "shiftInfo":{"isOpen":false,"is24Expired":false},"checkInfo":{"status":0},"fnInfo":)" + fnInfo + "}");
        bench.Peer.AnswerJson(R"({"result":0,"programVer":"4.2.118"})");
        bench.Peer.AnswerJson(R"({"result":0,"dateTime":"2026-03-10T12:00:00"})");
        bench.Peer.AnswerJson(R"({"result":5,"description":"Занято"})");
        EXPECT_TRUE(bench.Connect());
        THealthReading reading;
        EXPECT_TRUE(ReadHealth(bench.Client, [] { return ComputerTime; }, reading));
        QHash<QString, THealthFinding> rows;
        // The second argument is left empty; findings sharing a check name would overwrite each
        // other in the hash.
        for (const THealthFinding &finding : HealthFindings(reading, {}, ComputerTime))
            rows.insert(finding.Check, finding);
        return std::pair{reading.Missing, rows};
    };
    // The baseline: 10 unsent documents waiting ten days before the injected time give a warning,
    // and a given status gives a real verdict.
    const QByteArray given = R"({"status":1,"flags":0,"unsignedDocs":{"qty":10,"firstNum":3,
        "firstDateTime":"2026-02-28T12:00:00"}})";
    const auto [givenMissing, givenRows] = findings(given);
    EXPECT_EQ(givenRows[u"Неотправленные документы ОФД"_s].State, hsWarning);
    EXPECT_NE(givenRows[u"Состояние ФН"_s].State, hsNoData);

    // Each case nulls one member, or the whole fnInfo, and names the member Missing must hold and
    // the row that must show the no-data state.
    const struct
    {
        QByteArray FnInfo;
        QString Member;
        QString Check;
    } cases[] = {
        {R"({"status":1,"unsignedDocs":{"qty":null,"firstNum":3,"firstDateTime":"2026-02-28T12:00:00"}})",
         u"fnInfo.unsignedDocs.qty"_s, u"Неотправленные документы ОФД"_s},
        {R"({"status":null})", u"fnInfo.status"_s, u"Состояние ФН"_s},
        {R"({"status":1,"flags":null})", u"fnInfo.flags"_s, u"Предупреждения ФН"_s},
        {R"(null)", u"fnInfo.expiryDate"_s, u"Срок действия ФН"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.FnInfo.toStdString());
        const auto [missing, rows] = findings(c.FnInfo);
        // A null fnInfo as a whole is expected to mark its expiryDate missing too.
        EXPECT_TRUE(missing.contains(c.Member));
        EXPECT_EQ(HealthStateText(rows[c.Check].State), u"нет данных"_s) << rows[c.Check].Value.toStdString();
    }
}

} // namespace
