// The status answers byte for byte: member order, number formats, the
// protocol's escaping and the date texts, for a state that uses all of them.

#include "EmulatorFixture.h"
#include "emulator/Money.h"

#include <QDateTime>

namespace {

// Five-character text that Answer puts in place of the 19-character clock value. The expected
// bodies can then stay fixed while the clock itself is checked separately.
constexpr char ClockPlaceholder[] = "<now>";

TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int msec = 0)
{
    // Adds the time of day to the date. Both encoders' results are dereferenced at once, so every
    // call passes a valid date and time. At(999, 3, 4) gives a year below 1000, which the answer
    // must pad to "0999".
    return *TDateTime::EncodeDate(year, month, day) + *TDateTime::EncodeTime(hour, minute, second, msec);
}

// A register whose answers hold every kind of value: texts to escape, raw
// control characters, Cyrillic, zero and sub-second dates, an open shift
// and receipt, a full base volume, a notification waiting.
void FillState(TRegisterState &s)
{
    // Holds a double quote, a slash and a backslash, which GetCommonInfo must send as \", \/ and
    // \\. The Cyrillic letters go out unescaped.
    s.Identity.Model = QStringLiteral("Зорвик-740Ф \"тест\" a/b\\c");
    s.Identity.Cpl = {32, 42, 48};
    s.WiFi.Build = QStringLiteral("1.0\n\t") + QChar(0) + QStringLiteral("x");
    s.PaperPresence = false;

    s.Shift.IsOpen = true;
    s.Shift.Num = 43;
    s.Shift.LastOpen = At(2024, 1, 2, 3, 4, 5);
    // TMoney::Max must appear as the plain integer 281474976710655. The other five values land in
    // ecash, prepayment, credit, consideration and qty, in that order.
    s.Shift.Check[5] = {TMoney::Max, 1, 2, 3, 4, 5};

    s.Receipt.Status = rsOpen;
    s.Receipt.Num = 7;
    s.Receipt.CheckType = 2;
    // Two positions with sums 15000 and 5050, which give goodsQty 2 and sum 20050 in checkInfo.
    for (qint64 sum : {15000, 5050})
        s.Receipt.Positions.append({QStringLiteral("Товар"), 10000, sum, sum, 6, 0, 4, 1, {}, 0});

    TFiscalDriveState &fn = s.FiscalDrive;
    // Expected in fnInfo as status 2.
    fn.State = fnsPostFiscalMode;
    // A negative flag value, expected verbatim as -7.
    fn.Flags = -7;
    fn.ExpiryDate = At(999, 3, 4);
    // The 999 milliseconds are dropped, not rounded up: the answer shows 23:59:59 of the same day.
    fn.LastDocDateTime = At(2025, 11, 27, 23, 59, 59, 999);
    // A null date, expected as "0000-00-00T00:00:00".
    fn.UnsignedDocs = {0, 0, TDateTime()};
    // One waiting notification, number 12, gives unsignedNotifications qty 1 and firstNum 12.
    fn.Notifications.append({12, At(2025, 12, 1, 8, 0, 1), "code", 1, 10000});

    s.FlashBase.Total = 1;
    s.Files.Write(QStringLiteral("/ext/doc/big.pr"), QByteArray(5000, 'x'));
}

class TStatusAnswerBytesTest : public TEmulatorTest
{
protected:
    void SetUp() override
    {
        TEmulatorTest::SetUp();
        // The state is filled before SessionClient opens the session, so every answer in this
        // fixture reflects FillState.
        Host.WithState(FillState);
        FClient = &SessionClient();
    }

    // The answer body to a command of an open session, its clock text
    // (the first "dateTime") replaced by a placeholder once it is checked
    // to be the register's time.
    std::string Answer(const char *command)
    {
        TRawFrameClient &client = *FClient;
        // Each request carries only the command and the session's auth hash.
        client.SendFrame(TJson::Serialize({{"command", command}, {"authHash", client.AuthHash.toStdString()}}).toUtf8());
        // A missing frame becomes an empty body, which then fails the byte comparison instead of
        // throwing.
        std::string body = client.ReadFrame().value_or(QByteArray()).toStdString();
        const std::string key = "\"dateTime\":\"";
        // Only the first "dateTime" is taken. In GetStatus that is the clock, which comes ahead of
        // lastDoc's dateTime; the latter stays in the body and is compared as is.
        const std::size_t at = body.find(key);
        if (at == std::string::npos)
            return body;
        const std::size_t start = at + key.size();
        const QString text = QString::fromStdString(body.substr(start, 19));
        const QDateTime clock = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        EXPECT_TRUE(clock.isValid()) << text.toStdString();
        // The clock must lie within five seconds of local time, in either direction.
        EXPECT_LE(qAbs(clock.secsTo(QDateTime::currentDateTime())), 5) << text.toStdString();
        return body.replace(start, 19, ClockPlaceholder);
    }

private:
    TRawFrameClient *FClient = nullptr;
};

TEST_F(TStatusAnswerBytesTest, GetStatus)
{
    EXPECT_EQ(Answer("GetStatus"),
              R"({"result":0,"dateTime":"<now>","kktNum":"07400012345678","programDate":"2025-11-24T00:00:00",)"
              R"("paperPresence":false,"lidIsClosed":true,)"
              R"("shiftInfo":{"isOpen":true,"is24Expired":true,"num":43,"lastOpen":"2024-01-02T03:04:05",)"
              R"("cash":1108050,"bring":500000,"withdraw":1200000,)"
              R"("check0":{"cash":1853050,"ecash":2417800,"prepayment":0,"credit":0,"consideration":0,"qty":37},)"
              R"("check1":{"cash":45000,"ecash":129900,"prepayment":0,"credit":0,"consideration":0,"qty":2},)"
              R"("check2":{"cash":0,"ecash":0,"prepayment":0,"credit":0,"consideration":0,"qty":0},)"
              R"("check3":{"cash":0,"ecash":0,"prepayment":0,"credit":0,"consideration":0,"qty":0},)"
              R"("check4":{"cash":0,"ecash":0,"prepayment":0,"credit":0,"consideration":0,"qty":0},)"
              R"("check5":{"cash":281474976710655,"ecash":1,"prepayment":2,"credit":3,"consideration":4,"qty":5},)"
              R"("check6":{"cash":0,"ecash":0,"prepayment":0,"credit":0,"consideration":0,"qty":0},)"
              R"("check7":{"cash":0,"ecash":0,"prepayment":0,"credit":0,"consideration":0,"qty":0}},)"
              R"("checkInfo":{"status":1,"num":7,"goodsQty":2,"sum":20050,"checkType":2},)"
              R"("fnInfo":{"status":2,"fnNum":"7380440800123456","fnVer":"fn v 2.41",)"
              R"("expiryDate":"0999-03-04T00:00:00","flags":-7,"registrationСount":1,)"
              R"("lastDoc":{"num":1287,"dateTime":"2025-11-27T23:59:59"},)"
              R"("unsignedDocs":{"qty":0,"firstNum":0,"firstDateTime":"0000-00-00T00:00:00"},)"
              R"("unsignedNotifications":{"qty":1,"firstNum":12,"firstDateTime":"2025-12-01T08:00:01"}},)"
              R"("flashBase":{"total":1,"free":0},"extBase":{"total":131072,"free":131067}})");
}

TEST_F(TStatusAnswerBytesTest, GetCommonInfo)
{
    EXPECT_EQ(Answer("GetCommonInfo"),
              R"({"result":0,"model":"Зорвик-740Ф \"тест\" a\/b\\c","kktNum":"07400012345678",)"
              R"("fnNum":"7380440800123456","ffdFnVer":"1.2","ffdKktVer":"1.2","ffdTotalVer":"1.2",)"
              R"("mac":"70:B3:D5:1B:71:4E","programVer":"4.3.126","programDate":"2025-11-24T00:00:00",)"
              R"("protocolVer":"1.4","dateTime":"<now>","crc":"8F3A61C2","cpl":[32,42,48],"dpl":576,)"
              R"("maxGoodsSum":100000000,"maxCheckSum":1000000000,"maxGoodsQty":100,)"
              R"("wifi":{"status":1,"build":"1.0)" "\n\t" R"(\u0000x","ver":"1.3.5","mac":"70:B3:D5:1B:71:4F"}})");
}

TEST_F(TStatusAnswerBytesTest, ClockAndCounters)
{
    EXPECT_EQ(Answer("GetDateTime"), R"({"result":0,"dateTime":"<now>"})");
    EXPECT_EQ(Answer("GetCounters"), R"({"result":0,"shiftNum":43})");
}

TEST_F(TStatusAnswerBytesTest, RefusalsAndTheArrayFault)
{
    // The unknown command name is echoed inside the description, with its quote and slash escaped
    // as \" and \/.
    EXPECT_EQ(Answer("Get\"Status/"), R"({"result":1,"description":"Неизвестная команда \"Get\"Status\/\""})");
    Host.Faults().RefuseCommand(QStringLiteral("GetStatus"), 211, QStringLiteral("Принтер \"не\" готов"));
    EXPECT_EQ(Answer("GetStatus"), R"({"result":211,"description":"Принтер \"не\" готов"})");
    // Reset drops the GetStatus refusal before the answer mode is changed.
    Host.Faults().Reset();
    // In array mode the same object comes wrapped in a one-element JSON array.
    Host.Faults().SetAnswerMode(amArray);
    EXPECT_EQ(Answer("GetCounters"), R"([{"result":0,"shiftNum":43}])");
}

} // namespace
