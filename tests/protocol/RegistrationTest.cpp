/*
 * Checks how the protocol client builds the registration request from a TKKTRegistrationInfo
 * record, sends CloseFN, and reads registration data back from an answer. It also checks how the
 * same record saves to and loads from a sectioned key=value file. Request tests compare the body
 * produced for a filled record, a partly cleared one and a default one. Answer tests queue replies
 * on a TPeerClient bench and read the client's stored records after each call. File tests write a
 * file, save or load through the record, and compare either the whole text or the fields,
 * including how a bad ReasonCode stops loading.
 */
#include "CommandTestSupport.h"

#include "protocol/RegistrationInfo.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Fills every field that has a wire or file form. Later cases clear parts of it, or load over it
// to show what gets reset.
TKKTRegistrationInfo FilledRecord()
{
    TKKTRegistrationInfo info;
    // 0x80000001 exceeds the 32-bit signed range and goes out as "reason":2147483649.
    info.ReasonCode = 0x80000001LL;
    info.RegistrationDateTime = *TDateTime::EncodeDate(2024, 3, 5) + *TDateTime::EncodeTime(14, 7, 9);
    info.CashierName = QStringLiteral("Иванова");
    info.CashierInn = QStringLiteral("500100732259");
    info.OwnerName = QStringLiteral("ООО \"Ромашка\"");
    info.OwnerInn = QStringLiteral("7701234567");
    info.KktRegNum = QStringLiteral("0000000001012345");
    info.KktNum = QStringLiteral("00106700000123");
    info.KktAddress = QStringLiteral("Москва, ул. Тверская, 1");
    info.KktLocation = QStringLiteral("Магазин");
    info.AutomatNum = QStringLiteral("A-17");
    info.KktMode.Offline = true;
    info.KktMode.AutomatMode = true;
    info.KktMode.ForInsurance = true;
    info.OfdName = QStringLiteral("Такском");
    info.OfdInn = QStringLiteral("7704211201");
    info.OfdUrl = QStringLiteral("f1.taxcom.ru");
    info.OfdPort = 7777;
    info.OismUrl = QStringLiteral("oism.example");
    info.OismPort = 7790;
    // The systems are numbered in the file's order: OSN, USN_D, USN_DR, ENVD, ESHN, PSN. OSN, ENVD
    // and PSN therefore go out as [0,3,5].
    info.TaxSystems.OSN = true;
    info.TaxSystems.ENVD = true;
    info.TaxSystems.PSN = true;
    info.SenderEmail = QStringLiteral("kassa@example.ru");
    info.SiteFNS = QStringLiteral("www.nalog.gov.ru");
    info.OrAttrName = QStringLiteral("доп");
    // This comma list contains spaces and a non-integer item. It goes out encoded as "AQIs", and
    // non-integer items contribute nothing.
    info.OrAttrValue = QStringLiteral("1, 2,x,300");
    return info;
}

} // namespace

TEST(RegistrationCommands, RegisterKKTRequest)
{
    struct Case { const char *name; TKKTRegistrationInfo info; const char *body; };
    TKKTRegistrationInfo quiet = FilledRecord();
    quiet.KktMode.AutomatMode = false; // the automat number is then not sent
    quiet.CashierName.clear();         // no name: no cashier at all
    quiet.OrAttrName.clear();
    // A zero reason, empty URLs with zero ports, and an empty e-mail and site each drop their
    // keys. An "oism" block with neither a URL nor a port is omitted entirely.
    quiet.ReasonCode = 0;
    quiet.OfdUrl.clear();
    quiet.OfdPort = 0;
    quiet.OismUrl.clear();
    quiet.OismPort = 0;
    quiet.SenderEmail.clear();
    quiet.SiteFNS.clear();
    // The default record still sends "dateTime", "owner", "kkt", "ofd" and "taxSystem", with the
    // empty date written as 1899-12-30T00:00:00. "kktNum" is never part of the request.
    const Case cases[] = {
        {"filled", FilledRecord(), R"({
            "cashierInfo":{"cashierName":"Иванова","cashierINN":"500100732259"},
            "dateTime":"2024-03-05T14:07:09",
            "owner":{"name":"ООО \"Ромашка\"","inn":"7701234567"},
            "kkt":{"regNum":"0000000001012345","address":"Москва, ул. Тверская, 1","location":"Магазин",
                   "mode":{"encryptData":false,"offline":true,"ASBSO":false,"automat":true,"printer":false,
                           "forService":false,"forInternet":false,"forExcisableGoods":false,"forGambling":false,
                           "forLottery":false,"forMarkedGoods":false,"forLombard":false,"forInsurance":true,
                           "automatNum":"A-17"}},
            "ofd":{"name":"Такском","inn":"7704211201","url":"f1.taxcom.ru","port":7777},
            "oism":{"url":"oism.example","port":7790},
            "taxSystem":[0,3,5],
            "senderEmail":"kassa@example.ru","siteFNS":"www.nalog.gov.ru",
            "orAttribute":{"attrName":"доп","attrValue":"AQIs"},
            "reason":2147483649})"},
        {"only what is set", quiet, R"({
            "dateTime":"2024-03-05T14:07:09",
            "owner":{"name":"ООО \"Ромашка\"","inn":"7701234567"},
            "kkt":{"regNum":"0000000001012345","address":"Москва, ул. Тверская, 1","location":"Магазин",
                   "mode":{"encryptData":false,"offline":true,"ASBSO":false,"automat":false,"printer":false,
                           "forService":false,"forInternet":false,"forExcisableGoods":false,"forGambling":false,
                           "forLottery":false,"forMarkedGoods":false,"forLombard":false,"forInsurance":true}},
            "ofd":{"name":"Такском","inn":"7704211201"},
            "taxSystem":[0,3,5]})"},
        {"cleared", TKKTRegistrationInfo(), R"({
            "dateTime":"1899-12-30T00:00:00",
            "owner":{"name":"","inn":""},
            "kkt":{"regNum":"","address":"","location":"",
                   "mode":{"encryptData":false,"offline":false,"ASBSO":false,"automat":false,"printer":false,
                           "forService":false,"forInternet":false,"forExcisableGoods":false,"forGambling":false,
                           "forLottery":false,"forMarkedGoods":false,"forLombard":false,"forInsurance":false}},
            "ofd":{"name":"","inn":""},
            "taxSystem":[]})"},
    };
    for (const Case &c : cases) {
        const TJsonValue request
            = SentRequest([&](TQZFRZorv740Protocol &client) { client.RegisterKKT(c.info, TSessionEnd::Close); });
        EXPECT_EQ(request["command"], "RegisterKKT") << c.name;
        // TSessionEnd::Close shows up as "closeSession":true in the request.
        EXPECT_EQ(request["closeSession"], true) << c.name;
        EXPECT_EQ(Body(request), Json(c.body)) << c.name;
    }
}

TEST(RegistrationCommands, AttributeBytesWithoutIntegers)
{
    TKKTRegistrationInfo info;
    info.OrAttrName = QStringLiteral("a");
    // There are no integer items, so attrValue is empty. The block is still sent because the name
    // is set.
    info.OrAttrValue = QStringLiteral("x, ,y");
    const TJsonValue request
        = SentRequest([&](TQZFRZorv740Protocol &client) { client.RegisterKKT(info, TSessionEnd::Keep); });
    EXPECT_EQ(request["orAttribute"], Json(R"({"attrName":"a","attrValue":""})"));
}

TEST(RegistrationCommands, RegisterAnswerAndCloseFN)
{
    TPeerClient bench;
    // The first reply feeds RegisterKKT. The two empty successes feed the two CloseFN calls.
    bench.Peer.AnswerJson(R"({"result":0,"fiscalDocNum":12,"fiscalSign":"3826672041","dateTime":"2024-03-05T14:07:00"})");
    bench.Peer.AnswerJson(R"({"result":0})");
    bench.Peer.AnswerJson(R"({"result":0})");
    ASSERT_TRUE(bench.Connect());
    ASSERT_TRUE(bench.Client.RegisterKKT(TKKTRegistrationInfo(), TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 12);
    EXPECT_EQ(bench.Client.FiscalDocInfo().Sign, QStringLiteral("3826672041"));
    EXPECT_EQ(bench.Client.FiscalDocInfo().DateTime.ToWireText(), QStringLiteral("2024-03-05T14:07:00"));
    // A cashier with a name sends "cashierInfo". The empty location is left out.
    ASSERT_TRUE(bench.Client.CloseFN({QStringLiteral("Петров"), QStringLiteral("1234")}, QStringLiteral("Адрес"),
                                     QString(), TSessionEnd::Keep));
    // An empty cashier name drops "cashierInfo" despite the INN. The empty address is omitted and
    // the location is sent.
    ASSERT_TRUE(bench.Client.CloseFN({QString(), QStringLiteral("1234")}, QString(), QStringLiteral("Склад"),
                                     TSessionEnd::Keep));
    const QList<TJsonValue> requests = bench.Requests();
    EXPECT_EQ(requests[1]["command"], "CloseFN");
    EXPECT_EQ(Body(requests[1]), Json(R"({"cashierInfo":{"cashierName":"Петров","cashierINN":"1234"},"address":"Адрес"})"));
    EXPECT_EQ(Body(requests[2]), Json(R"({"location":"Склад"})"));
}

TEST(RegistrationCommands, GetRegistrationInfoReading)
{
    TPeerClient bench;
    // The reply mixes types on purpose: strings where numbers or flags are expected, a fractional
    // tax code, a stray key inside "mode", and padded text fields.
    bench.Peer.AnswerJson(R"({"result":0,"registrationInfo":{
        "reason":9223372036854775807,"dateTime":"2023-11-02T10:00:00",
        "cashierInfo":{"cashierName":"  Иванова ","cashierINN":"500100732259"},
        "owner":{"name":"ИП Петров","inn":"7701234567"},
        "kkt":{"regNum":" 0001 ","kktNum":"00106700000123","address":"Адрес","location":"Место","automatNum":"A-17",
               "mode":{"offline":true,"automat":1,"forLottery":"false","automatNum":"ignored"}},
        "ofd":{"name":"Такском","inn":"7704211201","url":"f1.taxcom.ru","port":7777},
        "oism":{"url":"oism","port":"7790"},
        "taxSystem":[0,3,9,-1,"2",1.5],
        "senderEmail":"a@b","siteFNS":"nalog",
        "orAttribute":{"attrName":"доп","attrValue":" AQL/ "}}})");
    bench.Peer.AnswerJson(R"({"result":0})");
    bench.Peer.AnswerJson(R"({"result":7,"registrationInfo":{"ofd":{"name":"Другой"}}})");
    bench.Peer.AnswerJson("not json");
    ASSERT_TRUE(bench.Connect());

    // The number passed in goes out as {"number":2}, as the last checks show.
    ASSERT_TRUE(bench.Client.GetRegistrationInfo(2, TSessionEnd::Keep));
    const TKKTRegistrationInfo &info = bench.Client.RegistrationInfo();
    EXPECT_EQ(info.ReasonCode, 9223372036854775807LL);
    EXPECT_EQ(info.RegistrationDateTime.ToWireText(), QStringLiteral("2023-11-02T10:00:00"));
    // Text fields are trimmed on reading.
    EXPECT_EQ(info.CashierName, QStringLiteral("Иванова"));
    EXPECT_EQ(info.KktRegNum, QStringLiteral("0001"));
    EXPECT_EQ(info.KktNum, QStringLiteral("00106700000123"));
    EXPECT_EQ(info.AutomatNum, QStringLiteral("A-17"));
    TKKTRegistrationMode mode;
    mode.Offline = mode.AutomatMode = mode.ForLottery = true; // flags as the value conversions read them
    EXPECT_EQ(info.KktMode, mode);
    EXPECT_EQ(info.OfdPort, 7777);
    // The port arrives as the string "7790" and is still read as 7790.
    EXPECT_EQ(info.OismPort, 7790);
    TKKTRegistrationTaxSystems taxes;
    taxes.OSN = taxes.ENVD = taxes.USN_DR = true; // 9, -1 and the string are ignored; 1.5 rounds to 2
    EXPECT_EQ(info.TaxSystems, taxes);
    EXPECT_EQ(info.OrAttrName, QStringLiteral("доп"));
    // The padded encoded value is trimmed and decoded back into a comma list written without
    // spaces.
    EXPECT_EQ(info.OrAttrValue, QStringLiteral("1,2,255"));

    ASSERT_TRUE(bench.Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.RegistrationInfo(), TKKTRegistrationInfo()); // no "registrationInfo": cleared

    EXPECT_FALSE(bench.Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ErrorCode(), 7);
    // Error code 7 is reported, yet the record is still replaced from the reply.
    EXPECT_EQ(bench.Client.RegistrationInfo().OfdName, QStringLiteral("Другой")); // read whatever "result" is

    // The reply is not JSON, so the call fails locally with -1 and keeps the previous record.
    EXPECT_FALSE(bench.Client.GetRegistrationInfo(0, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_EQ(bench.Client.RegistrationInfo().OfdName, QStringLiteral("Другой")); // a local failure keeps it

    const QList<TJsonValue> requests = bench.Requests();
    EXPECT_EQ(Body(requests[0]), Json(R"({"number":2})"));
    EXPECT_EQ(Body(requests[1]), Json(R"({"number":0})"));
}

TEST(RegistrationFile, RoundTripKeepsForeignKeys)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("reg.cfg"));
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file starts with a comment line, a foreign section, an unknown key RegOperType and
        // an old OfdName, to show what saving preserves.
        file.write("; made by hand\n[Other]\nx=y\n\n[RegistrationInfo]\nRegOperType=1\nOfdName=old\n");
    }
    TKKTRegistrationInfo saved = FilledRecord();
    QString error;
    ASSERT_TRUE(saved.SaveToFile(fileName, error)) << error.toStdString();

    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Keys already in the file keep their lines, the others follow in the
    // record's order; other sections and keys stay.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral(R"(; made by hand
[Other]
x=y

[RegistrationInfo]
RegOperType=1
OfdName=Такском
ReasonCode=2147483649
CashierName=Иванова
CashierInn=500100732259
OwnerName=ООО "Ромашка"
OwnerInn=7701234567
KktRegNum=0000000001012345
KktNum=00106700000123
KktAddress=Москва, ул. Тверская, 1
KktLocation=Магазин
SenderEmail=kassa@example.ru
EncryptData=0
Offline=1
ASBSO=0
AutomatMode=1
PrinterMode=0
ForService=0
ForInternet=0
ForExcisableGoods=0
ForGambling=0
ForLottery=0
ForMarkedGoods=0
ForLombard=0
ForInsurance=1
AutomatNum=A-17
OSN=1
USN_D=0
USN_DR=0
ENVD=1
ESHN=0
PSN=1
OfdInn=7704211201
OfdUrl=f1.taxcom.ru
OfdPort=7777
OismUrl=oism.example
OismPort=7790
SiteFNS=www.nalog.gov.ru
)"));

    // Loading starts from a record with OrAttrName already set, to show that fields the file lacks
    // are left untouched.
    TKKTRegistrationInfo loaded;
    loaded.OrAttrName = QStringLiteral("kept");
    ASSERT_TRUE(loaded.LoadFromFile(fileName, error)) << error.toStdString();
    TKKTRegistrationInfo expected = saved;
    // The date and the OR attribute fields were not saved, so the loaded record keeps its own
    // values for them.
    expected.RegistrationDateTime = TDateTime();
    expected.OrAttrName = QStringLiteral("kept");
    expected.OrAttrValue.clear();
    EXPECT_EQ(loaded, expected);
}

TEST(RegistrationFile, ReasonCodeConversion)
{
    QTemporaryDir dir;
    struct Case { const char *name; QByteArray content; bool ok; qint64 reason; };
    // A missing ReasonCode reads as 0. An empty or non-numeric one fails the load. The full 64-bit
    // minimum is accepted. OfdPort=x reads as 0.
    const Case cases[] = {
        {"absent", "[RegistrationInfo]\nOwnerName=Новый\n", true, 0},
        {"empty", "[RegistrationInfo]\nReasonCode=\nOwnerName=Новый\n", false, 0},
        {"not a number", "[RegistrationInfo]\nReasonCode=12a\nOwnerName=Новый\n", false, 0},
        {"64-bit", "[RegistrationInfo]\nReasonCode=-9223372036854775808\nOwnerName=Новый\nOfdPort=x\n", true,
         std::numeric_limits<qint64>::min()},
    };
    for (const Case &c : cases) {
        const QString fileName = dir.filePath(QString::fromLatin1(c.name));
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        // Starting from the filled record makes every reset by the load visible.
        TKKTRegistrationInfo info = FilledRecord();
        QString error;
        EXPECT_EQ(info.LoadFromFile(fileName, error), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(info.ReasonCode, c.reason) << c.name;
            EXPECT_EQ(info.OwnerName, QStringLiteral("Новый")) << c.name;
            EXPECT_EQ(info.OfdPort, 0) << c.name;
            // CashierName is absent from each file, yet it comes back empty, so known keys missing
            // from a file reset their fields.
            EXPECT_TRUE(info.CashierName.isEmpty()) << c.name;
            EXPECT_EQ(info.OrAttrValue, FilledRecord().OrAttrValue) << c.name; // not in the file
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.name;
            EXPECT_EQ(info, FilledRecord()) << c.name; // nothing read after the bad code
        }
    }
}

TEST(RegistrationFile, FileSystemErrorsAreReported)
{
    QTemporaryDir dir;
    QString error;
    TKKTRegistrationInfo info;
    // Saving fails when the parent directory does not exist, and an error text is set.
    EXPECT_FALSE(info.SaveToFile(dir.filePath(QStringLiteral("missing/reg.cfg")), error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(info.LoadFromFile(dir.path(), error)); // a directory is no registration file
    EXPECT_FALSE(error.isEmpty());
}
