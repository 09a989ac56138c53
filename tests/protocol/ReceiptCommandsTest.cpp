/*
 * Checks the JSON the protocol client sends to open a receipt, add a position and close the
 * receipt, and how it reads the peer's answers back into its out-parameters and stored records.
 * Body tests run one command through SentRequest and compare that command's body with an expected
 * JSON text, case by case. Answer tests queue canned replies on a TPeerClient bench, connect, and
 * then issue commands in the same order as the replies. They finish by inspecting the requests the
 * peer received. A fixed clock is installed before each OpenCheck so the receipt identifier is
 * predictable, and the builders below derive every variant from one plain check and one plain
 * position.
 */
#include "CommandTestSupport.h"

#include <QTimeZone>

namespace {

using Client = TQZFRZorv740Protocol;

// Turns a decimal literal into an amount. The parse result is dereferenced directly, so callers
// pass only well-formed amounts.
TCurrency Money(const char *text)
{
    return *TCurrency::FromText(QString::fromLatin1(text));
}

// Builds a date-only value. As with Money, the result is dereferenced directly, so only valid
// dates are passed.
TDateTime Date(int year, int month, int day)
{
    return *TDateTime::EncodeDate(year, month, day);
}

// 2024-03-05 14:07:09.045 on the local clock.
QDateTime FixedNow()
{
    return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
}

// Runs a single OpenCheck under the fixed clock and returns only its body. The identifier, shift
// and receipt-number outputs are thrown away, and the command name is asserted along the way.
TJsonValue OpenCheckBody(const TOpenCheckInfo &info, bool printDoc = true)
{
    const TJsonValue request = SentRequest([&](Client &client) {
        client.SetClock(FixedNow);
        QString id;
        int shift = 0;
        int check = 0;
        client.OpenCheck(info, id, shift, check, printDoc, TSessionEnd::Keep);
    });
    EXPECT_EQ(request["command"], "OpenCheck");
    return Body(request);
}

// Runs a single AddGoods with a throwaway sale record and returns only the body, after asserting
// the command name.
TJsonValue AddGoodsBody(const TGoodsInfo &goods)
{
    const TJsonValue request = SentRequest([&](Client &client) {
        TSaleInfo sale;
        client.AddGoods(goods, sale, TSessionEnd::Keep);
    });
    EXPECT_EQ(request["command"], "AddGoods");
    return Body(request);
}

// The minimal check sets only TaxSystem and produces the four-key "plain" body. Every other
// OpenCheck case copies it and extends it.
TOpenCheckInfo PlainCheck()
{
    TOpenCheckInfo info;
    info.TaxSystem = 1;
    return info;
}

TGoodsInfo PlainGoods()
{
    TGoodsInfo goods;
    goods.ProductName = QStringLiteral("  Молоко 3,2% ");
    goods.Qty = Money("1.5");
    goods.TaxCode = 1;
    goods.PaymentFormCode = 4;
    goods.ProductTypeCode = 1;
    goods.Price = Money("99.99");
    goods.MeasureUnit = -1;
    return goods;
}

// Adds a marking code with a 1/4 part to the plain position. The planned status, quantity and unit
// vary so the tests can show when "part" is sent.
TGoodsInfo MarkedGoods(int plannedStatus, const char *qty, int measureUnit)
{
    TGoodsInfo goods = PlainGoods();
    goods.Qty = Money(qty);
    goods.MeasureUnit = measureUnit;
    goods.MCInfoExists = true;
    // The marking code travels encoded in "mc", not as this text.
    goods.MCInfo.MC = QStringLiteral("01046000000000002152ABC<0x1D>93XYZ");
    goods.MCInfo.ProcessingMode = 0;
    goods.MCInfo.PlannedStatus = plannedStatus;
    goods.MCInfo.PartNumerator = 1;
    goods.MCInfo.PartDenominator = 4;
    return goods;
}

// The agent fields are chosen to show cutting, trimming and splitting. PayingOp has surrounding
// spaces and is longer than what goes out. PayingPhone ends with a comma. TransfINN has 13 digits.
TGoodsInfo AgentGoods(int code)
{
    TGoodsInfo goods = PlainGoods();
    goods.PayAgentPresent = true;
    TPayAgent &agent = goods.PayAgent;
    agent.Code = code;
    agent.PayingOp = QStringLiteral(" Оплата услуг связи по договору ");
    agent.PayingPhone = QStringLiteral("+79001112233,+79004445566,");
    agent.TransfName = QStringLiteral("Банк");
    agent.TransfINN = QStringLiteral("7701234567890");
    agent.TransfAddress = QStringLiteral("Москва");
    agent.TransfPhone = QStringLiteral("+74951112233");
    agent.OperatorPhone = QStringLiteral("+74950000000");
    agent.SupplierPhone = QStringLiteral(" +78001234567 ");
    agent.SupplierName = QStringLiteral("Поставщик");
    agent.SupplierINN = QStringLiteral("500100732259");
    return goods;
}

} // namespace

TEST(ReceiptCommands, OpenCheckKeys)
{
    // printDoc defaults to true; only the "incomplete attributes" case passes false.
    struct Case { const char *name; TOpenCheckInfo info; const char *body; bool printDoc = true; };
    std::vector<Case> cases;
    // With FixedNow the identifier is 170964762945: the whole seconds 1709647629 followed by the
    // milliseconds 45, with no padding.
    cases.push_back({"plain", PlainCheck(), R"({"checkID":"170964762945","checkType":0,"taxSystem":1,"printDoc":true})"});

    TOpenCheckInfo buyerWithInn = PlainCheck();
    buyerWithInn.Buyer = {QStringLiteral("Петров"), QStringLiteral("7701234567"), Date(1980, 1, 2), "643", "21", "4500 123456",
                          QStringLiteral("Москва")};
    // When an INN is present, the buyer block carries only "inn" and every other buyer field is
    // dropped.
    cases.push_back({"buyer with INN", buyerWithInn,
                     R"({"checkID":"170964762945","checkType":0,"taxSystem":1,"printDoc":true,"buyerInfo":{"inn":"7701234567"}})"});

    TOpenCheckInfo buyer = buyerWithInn;
    buyer.Buyer.INN.clear();
    // A four-character citizenship shows the cut to three characters in the next body.
    buyer.Buyer.Citizenship = QStringLiteral("6430");
    // Without an INN, all other buyer fields go out. The birthday is written as a date-only text.
    cases.push_back({"buyer without INN", buyer, R"({"checkID":"170964762945","checkType":0,"taxSystem":1,"printDoc":true,
        "buyerInfo":{"name":"Петров","birthday":"1980-01-02","citizenship":"643","docType":"21","docData":"4500 123456",
                     "address":"Москва"}})"});

    TOpenCheckInfo correction = PlainCheck();
    correction.CheckType = 4;
    correction.CorrectionInfo = {0, Date(2024, 2, 1), QStringLiteral("ФНС-1")};
    // With correctionType 0, only the cause document date is sent; the number "ФНС-1" is left out.
    cases.push_back({"correction by own decision", correction, R"({"checkID":"170964762945","checkType":4,"taxSystem":1,
        "printDoc":true,"correctionInfo":{"correctionType":0,"causeDocDate":"2024-02-01"}})"});
    correction.CheckType = 7;
    correction.CorrectionInfo.CorrectionType = 1;
    // With correctionType 1, "causeDocNum" is added to the correction block.
    cases.push_back({"correction by order", correction, R"({"checkID":"170964762945","checkType":7,"taxSystem":1,
        "printDoc":true,"correctionInfo":{"correctionType":1,"causeDocDate":"2024-02-01","causeDocNum":"ФНС-1"}})"});
    correction.CheckType = 3;
    // CheckType 3 sends no "correctionInfo" even though the correction record is still filled.
    // Types 4 and 7 above do send it.
    cases.push_back({"no correction receipt", correction,
                     R"({"checkID":"170964762945","checkType":3,"taxSystem":1,"printDoc":true})"});

    TOpenCheckInfo halfAttributes = PlainCheck();
    halfAttributes.UserAttr.Name = QStringLiteral("имя");
    // A user attribute without a value, and an ORC attribute with an empty time, are each left out
    // completely.
    halfAttributes.OrcAttribute = {5, TDateTime(), QStringLiteral("x")};
    cases.push_back({"incomplete attributes", halfAttributes,
                     R"({"checkID":"170964762945","checkType":0,"taxSystem":1,"printDoc":false})", false});

    TOpenCheckInfo full = PlainCheck();
    full.CheckType = 1;
    full.Address = QStringLiteral("Адрес");
    full.Location = QStringLiteral("Место");
    full.AutomatNum = QStringLiteral("A1");
    full.SenderEmail = QStringLiteral("s@e");
    full.SendCheckTo = QStringLiteral("+79001112233");
    full.AdditionalProps = QStringLiteral("доп");
    full.Cashier = {QStringLiteral("Иванова"), QStringLiteral("500100732259")};
    full.UserAttr = {QStringLiteral("имя"), QStringLiteral("значение")};
    // Date plus time goes out in "opTime" as 2024-03-01T08:00:05.
    full.OrcAttribute = {7, Date(2024, 3, 1) + *TDateTime::EncodeTime(8, 0, 5), QStringLiteral("orc")};
    full.IndustryAttributes = {{"030", Date(2020, 11, 3), QStringLiteral("1944"), QStringLiteral("id1=a")},
                               {"031", Date(2021, 1, 2), QStringLiteral("7"), QStringLiteral("b")}};
    cases.push_back({"everything", full, R"({"checkID":"170964762945","checkType":1,"taxSystem":1,"address":"Адрес",
        "location":"Место","automatNum":"A1","senderEmail":"s@e","printDoc":true,"sendCheckTo":"+79001112233",
        "additionalProps":"доп","cashierInfo":{"cashierName":"Иванова","cashierINN":"500100732259"},
        "userAttribute":{"attrName":"имя","attrValue":"значение"},
        "orcAttribute":{"opID":7,"opTime":"2024-03-01T08:00:05","attrValue":"orc"},
        "industryAttribute":[{"idFOIV":"030","docDate":"2020-11-03","docNum":"1944","attrValue":"id1=a"},
                             {"idFOIV":"031","docDate":"2021-01-02","docNum":"7","attrValue":"b"}]})"});

    for (const Case &c : cases)
        EXPECT_EQ(OpenCheckBody(c.info, c.printDoc), Json(c.body)) << c.name;
}

TEST(ReceiptCommands, OpenCheckCuts)
{
    // CheckType 5 with correctionType 1 makes "causeDocNum" travel, so its cut can be measured.
    TOpenCheckInfo info = PlainCheck();
    info.CheckType = 5;
    info.CorrectionInfo.CorrectionType = 1;
    info.CorrectionInfo.CauseDocNum = QString(60, QLatin1Char('n'));
    info.SendCheckTo = QString(60, QLatin1Char('s'));
    info.AdditionalProps = QString(20, QLatin1Char('p'));
    info.Buyer.Name = QString(300, QLatin1Char('b'));
    info.Buyer.DocData = QString(70, QLatin1Char('d'));
    info.Buyer.Address = QString(300, QLatin1Char('a'));
    info.UserAttr = {QString(70, QLatin1Char('u')), QString(300, QLatin1Char('v'))};
    info.OrcAttribute = {1, Date(2024, 1, 1), QString(70, QLatin1Char('o'))};
    const TJsonValue body = OpenCheckBody(info);
    // Returns -1 when the dotted key path is missing. The size counts UTF-8 bytes, which equals
    // the character count for these ASCII fillers.
    const auto length = [&](const char *key) {
        const TJsonValue *value = TJson::Find(body, QString::fromLatin1(key));
        return value ? static_cast<int>(value->get<std::string>().size()) : -1;
    };
    // Each over-long field is cut to its own limit, for example 60 characters of sendCheckTo
    // become 50 and 20 of additionalProps become 16.
    EXPECT_EQ(length("sendCheckTo"), 50);
    EXPECT_EQ(length("additionalProps"), 16);
    EXPECT_EQ(length("correctionInfo.causeDocNum"), 50);
    EXPECT_EQ(length("buyerInfo.name"), 300); // no limit of its own
    EXPECT_EQ(length("buyerInfo.docData"), 64);
    EXPECT_EQ(length("buyerInfo.address"), 256);
    EXPECT_EQ(length("userAttribute.attrName"), 64);
    EXPECT_EQ(length("userAttribute.attrValue"), 256);
    EXPECT_EQ(length("orcAttribute.attrValue"), 64);
}

TEST(ReceiptCommands, CheckIdFromTheLocalClockAndOnlyOnSuccess)
{
    TPeerClient bench;
    // Three replies are queued. The peer then closes after the next request, so the fourth
    // OpenCheck fails on the client side.
    bench.Peer.AnswerJson(R"({"result":0,"shiftNum":3,"checkNum":12})");
    bench.Peer.AnswerJson(R"({"result":0})");
    bench.Peer.AnswerJson(R"({"result":44,"description":"Чек уже открыт","shiftNum":3})");
    bench.Peer.CloseAfterRequest();
    ASSERT_TRUE(bench.Connect());
    // The outputs start with sentinel values so that overwrites and kept values can both be seen.
    QString id = QStringLiteral("old");
    int shift = -1;
    int check = -1;
    bench.Client.SetClock(FixedNow);
    ASSERT_TRUE(bench.Client.OpenCheck(PlainCheck(), id, shift, check, true, TSessionEnd::Keep));
    EXPECT_EQ(id, QStringLiteral("170964762945"));
    EXPECT_EQ(shift, 3);
    EXPECT_EQ(check, 12);

    // The seconds are rounded, the millisecond is written without leading zeros.
    bench.Client.SetClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 600)); });
    // At 14:07:09.600 the seconds round up to 1709647630, and then "600" is appended.
    ASSERT_TRUE(bench.Client.OpenCheck(PlainCheck(), id, shift, check, true, TSessionEnd::Keep));
    EXPECT_EQ(id, QStringLiteral("1709647630600"));
    // The second reply has no shiftNum or checkNum, so both outputs become 0.
    EXPECT_EQ(shift, 0);
    EXPECT_EQ(check, 0);

    // One millisecond set 7 ms after the epoch gives seconds 0 and milliseconds 7, which is the
    // "07" checked at the end.
    bench.Client.SetClock([] { return QDateTime(QDate(1970, 1, 1), QTime(0, 0, 0, 7)); });
    EXPECT_FALSE(bench.Client.OpenCheck(PlainCheck(), id, shift, check, true, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ErrorCode(), 44);
    EXPECT_EQ(id, QStringLiteral("1709647630600")); // a refused receipt gives no identifier
    // The refused reply's shiftNum is still copied into the output.
    EXPECT_EQ(shift, 3);

    EXPECT_FALSE(bench.Client.OpenCheck(PlainCheck(), id, shift, check, true, TSessionEnd::Keep));
    // The peer has closed, so the client reports the local error code -1.
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    const QList<TJsonValue> requests = bench.Requests();
    // requests[2] is the third, refused OpenCheck, which proves the "07" identifier was sent even
    // though it was not returned.
    EXPECT_EQ(requests[2]["checkID"], "07");
}

TEST(ReceiptCommands, AddGoodsKeys)
{
    struct Case { const char *name; TGoodsInfo goods; const char *body; };
    std::vector<Case> cases;
    // The name is trimmed, and measureUnit is absent because the plain position uses -1.
    cases.push_back({"plain", PlainGoods(), R"({"productName":"Молоко 3,2%","qty":15000,"taxCode":1,
        "paymentFormCode":4,"productTypeCode":1,"price":9999})"});
    // Only this case sends "part": planned status 2, quantity 1 and unit 0.
    cases.push_back({"marking code, part of a piece", MarkedGoods(2, "1", 0), R"({
        "mcInfo":{"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","processingMode":0,"plannedStatus":2,
                  "part":{"numerator":1,"denominator":4}},
        "measureUnit":0,"productName":"Молоко 3,2%","qty":10000,"taxCode":1,"paymentFormCode":4,
        "productTypeCode":1,"price":9999})"});
    // Changing the status to 4 and the quantity to 2 drops "part" but keeps the other marking
    // fields.
    cases.push_back({"two pieces", MarkedGoods(4, "2", 0), R"({
        "mcInfo":{"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","processingMode":0,"plannedStatus":4},
        "measureUnit":0,"productName":"Молоко 3,2%","qty":20000,"taxCode":1,"paymentFormCode":4,
        "productTypeCode":1,"price":9999})"});
    // Unit 11 alone, with status 2 and quantity 1, also drops "part".
    cases.push_back({"kilograms", MarkedGoods(2, "1", 11), R"({
        "mcInfo":{"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","processingMode":0,"plannedStatus":2},
        "measureUnit":11,"productName":"Молоко 3,2%","qty":10000,"taxCode":1,"paymentFormCode":4,
        "productTypeCode":1,"price":9999})"});
    // A planned status of -1 leaves "plannedStatus" out. A set EAN adds "ean".
    TGoodsInfo noStatus = MarkedGoods(-1, "1", 0);
    noStatus.MCInfo.EAN = QStringLiteral("4600000000000");
    cases.push_back({"status not sent", noStatus, R"({
        "mcInfo":{"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","ean":"4600000000000","processingMode":0},
        "measureUnit":0,"productName":"Молоко 3,2%","qty":10000,"taxCode":1,"paymentFormCode":4,
        "productTypeCode":1,"price":9999})"});
    // Agent code 5 sends only the code and supplierINN, even though every other agent field is
    // filled.
    cases.push_back({"agent 5", AgentGoods(5), R"({"productName":"Молоко 3,2%","qty":15000,"taxCode":1,
        "paymentFormCode":4,"productTypeCode":1,"price":9999,"agent":{"code":5,"supplierINN":"500100732259"}})"});
    // For code 0, payingOp is trimmed and cut to 24 characters. Each phone list is split at commas
    // with the empty tail dropped and items trimmed. transfINN is cut from 13 to 12 digits.
    cases.push_back({"bank agent 0", AgentGoods(0), R"({"productName":"Молоко 3,2%","qty":15000,"taxCode":1,
        "paymentFormCode":4,"productTypeCode":1,"price":9999,"agent":{"code":0,
        "payingOp":"Оплата услуг связи по до","payingPhone":["+79001112233","+79004445566"],"transfName":"Банк",
        "transfINN":"770123456789","transfAddress":"Москва","transfPhone":["+74951112233"],
        "supplierPhone":["+78001234567"],"supplierName":"Поставщик","supplierINN":"500100732259"}})"});
    // Code 3 sends paying, operator and supplier phones plus supplier data, but no payingOp or
    // transfer fields.
    cases.push_back({"paying agent 3", AgentGoods(3), R"({"productName":"Молоко 3,2%","qty":15000,"taxCode":1,
        "paymentFormCode":4,"productTypeCode":1,"price":9999,"agent":{"code":3,
        "payingPhone":["+79001112233","+79004445566"],"operatorPhone":["+74950000000"],
        "supplierPhone":["+78001234567"],"supplierName":"Поставщик","supplierINN":"500100732259"}})"});
    TGoodsInfo emptyAgent = PlainGoods();
    emptyAgent.PayAgentPresent = true;
    emptyAgent.PayAgent.Code = 1;
    emptyAgent.PayAgent.PayingOp = QStringLiteral("   ");
    // A blank payingOp is dropped. supplierINN is still present as an empty string.
    cases.push_back({"agent without data", emptyAgent, R"({"productName":"Молоко 3,2%","qty":15000,"taxCode":1,
        "paymentFormCode":4,"productTypeCode":1,"price":9999,"agent":{"code":1,"supplierINN":""}})"});
    TGoodsInfo extras = PlainGoods();
    extras.CountryOfOrigin = QStringLiteral("6430");
    extras.CustomsDeclaration = QString(40, QLatin1Char('c'));
    extras.AdditionalAttribute = QStringLiteral("attr");
    // 149.985 goes out as 14998, and the excise 1.5 as 150.
    extras.Sum = Money("149.985");
    extras.ExciseAmount = Money("1.5");
    extras.AddInfo = QStringLiteral("info");
    extras.IndustryAttributes = {{"030", Date(2020, 11, 3), QStringLiteral("1944"), QStringLiteral("v")}};
    // countryOfOrigin is cut to 3 characters and customsDeclaration from 40 to 32. In goods, the
    // industry attribute uses the key "value", not "attrValue".
    cases.push_back({"extras", extras, R"({"productName":"Молоко 3,2%","qty":15000,"taxCode":1,"paymentFormCode":4,
        "productTypeCode":1,"countryOfOrigin":"643","customsDeclaration":"cccccccccccccccccccccccccccccccc",
        "additionalAttribute":"attr","price":9999,"sum":14998,"exciseAmount":150,"addInfo":"info",
        "industryAttribute":[{"idFOIV":"030","docDate":"2020-11-03","docNum":"1944","value":"v"}]})"});
    for (const Case &c : cases)
        EXPECT_EQ(AddGoodsBody(c.goods), Json(c.body)) << c.name;
}

TEST(ReceiptCommands, CloseCheckKeys)
{
    struct Case { const char *name; TCloseCheckInfo info; QString fileName; const char *body; };
    TCloseCheckInfo paid;
    paid.Cash = Money("100");
    paid.ECash = Money("0.5");
    paid.Prepayment = Money("-1"); // only amounts above zero travel
    paid.Credit = Money("2");
    paid.Consideration = Money("3.333");
    paid.RoundingSum = Money("0.01");
    paid.AddHeadInfo = QStringLiteral("шапка");
    // 600 characters of AddInfo are cut to 512.
    paid.AddInfo = QString(600, QLatin1Char('i'));
    // A null body marks the "paid" case, whose over-long addInfo is checked separately.
    const Case cases[] = {
        {"nothing paid", TCloseCheckInfo(), QString(), "{}"},
        {"to a file", TCloseCheckInfo(), QStringLiteral("/ext/doc/check.pr"), R"({"filename":"/ext/doc/check.pr"})"},
        {"paid", paid, QString(), nullptr},
    };
    for (const Case &c : cases) {
        const TJsonValue request = SentRequest([&](Client &client) {
            int shift = 0;
            int check = 0;
            TCurrency change;
            // TSessionEnd::Close is passed here, unlike the Keep used by the other body helpers.
            client.CloseCheck(c.info, shift, check, change, c.fileName, TSessionEnd::Close);
        });
        EXPECT_EQ(request["command"], "CloseCheck") << c.name;
        if (c.body) {
            EXPECT_EQ(Body(request), Json(c.body)) << c.name;
            continue;
        }
        TJsonValue body = Body(request);
        EXPECT_EQ(body["addInfo"].get<std::string>().size(), 512u);
        body.erase("addInfo");
        // Cash 100, ECash 0.5, Credit 2, Consideration 3.333 and RoundingSum 0.01 become 10000,
        // 50, 200, 333 and 1. The negative prepayment is absent.
        EXPECT_EQ(body, Json(R"({"payment":{"cash":10000,"ecash":50,"credit":200,"consideration":333},
                                 "roundingSum":1,"addHeadInfo":"шапка"})"));
    }
}

TEST(ReceiptCommands, Answers)
{
    TPeerClient bench;
    // Five replies feed AddGoods, AddGoods, CloseCheck and two GetCheckStatus calls, in that
    // order. The sixth request then meets a closed peer.
    bench.Peer.AnswerJson(R"({"result":0,"shiftNum":3,"checkNum":12,"goodsNum":2,"taxSum":1667,"goodsSum":9999,"checkSum":19998})");
    bench.Peer.AnswerJson(R"({"result":9,"goodsNum":1})");
    bench.Peer.AnswerJson(R"({"result":0,"shiftNum":3,"checkNum":12,"changeSum":2,"fiscalDocNum":77,"fiscalSign":"99",
        "dateTime":"2024-03-05T14:08:00","checkUrl":"https://check"})");
    bench.Peer.AnswerJson(R"({"result":0,"statusCode":2,"checkInfo":{"shiftNum":3,"checkNum":12,"fiscalDocNum":77,
        "fiscalSign":"99","dateTime":"2024-03-05T14:08:00","checkUrl":"u","checkSum":19998,"changeSum":2}})");
    bench.Peer.AnswerJson(R"({"result":0,"statusCode":1})");
    bench.Peer.CloseAfterRequest();
    ASSERT_TRUE(bench.Connect());

    TSaleInfo sale;
    ASSERT_TRUE(bench.Client.AddGoods(PlainGoods(), sale, TSessionEnd::Keep));
    EXPECT_EQ(sale.GoodsNum, 2);
    // A taxSum of 1667 in minor units reads back as 16.67.
    EXPECT_EQ(sale.TaxSum.ToText(2), QStringLiteral("16.67"));
    EXPECT_EQ(sale.CheckSum.ToText(2), QStringLiteral("199.98"));
    EXPECT_FALSE(bench.Client.AddGoods(PlainGoods(), sale, TSessionEnd::Keep));
    EXPECT_EQ(sale.GoodsNum, 1); // a refused position still rewrites the record
    // The refused reply has no shiftNum or checkSum, so those fields are reset to zero.
    EXPECT_EQ(sale.ShiftNum, 0);
    EXPECT_EQ(sale.CheckSum, TCurrency());

    int shift = 0;
    int check = 0;
    TCurrency change;
    // One CloseCheck reply fills the change, the receipt number and the stored fiscal document
    // record.
    ASSERT_TRUE(bench.Client.CloseCheck(TCloseCheckInfo(), shift, check, change, QString(), TSessionEnd::Keep));
    EXPECT_EQ(change.ToText(2), QStringLiteral("0.02"));
    EXPECT_EQ(check, 12);
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 77);
    EXPECT_EQ(bench.Client.FiscalDocInfo().Url, QStringLiteral("https://check"));

    // The status reply's nested "checkInfo" fills the closed-check record.
    ASSERT_TRUE(bench.Client.GetCheckStatus(QStringLiteral("170964762945"), 1, TSessionEnd::Keep));
    const TClosedCheckInfo &status = bench.Client.ClosedCheckInfo();
    EXPECT_EQ(status.StatusCode, 2);
    EXPECT_EQ(status.FiscalDocNum, 77);
    EXPECT_EQ(status.FiscalSign, QStringLiteral("99"));
    EXPECT_EQ(status.DateTime.ToWireText(), QStringLiteral("2024-03-05T14:08:00"));
    EXPECT_EQ(status.CheckSum.ToText(2), QStringLiteral("199.98"));
    ASSERT_TRUE(bench.Client.GetCheckStatus(QStringLiteral("170964762945"), 1, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ClosedCheckInfo().StatusCode, 1);
    // The second status reply has no "checkInfo", so the whole closed-check record is cleared.
    EXPECT_EQ(bench.Client.ClosedCheckInfo().FiscalDocNum, 0); // reset, no "checkInfo"
    EXPECT_TRUE(bench.Client.ClosedCheckInfo().CheckUrl.isEmpty());

    change = Money("5");
    // The peer closed after the fifth request, so this call fails locally.
    EXPECT_FALSE(bench.Client.CloseCheck(TCloseCheckInfo(), shift, check, change, QString(), TSessionEnd::Keep));
    EXPECT_EQ(change, Money("5")); // a local failure keeps the caller's values
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 77);

    const QList<TJsonValue> requests = bench.Requests();
    // requests[3] is the first GetCheckStatus. Its body carries the identifier and the count
    // passed in.
    EXPECT_EQ(Body(requests[3]), Json(R"({"checkID":"170964762945","checkCount":1})"));
}
