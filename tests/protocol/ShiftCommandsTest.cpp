/*
 * Checks the requests built by the shift, cash, report and print commands, and how shift answers
 * fill the client's fiscal document info. Requests runs each call through SentRequest and compares
 * command, closeSession and body. ShiftAnswers feeds three scripted answers and then makes a
 * fourth call after the peer has closed. After each call it checks the out-parameters,
 * FiscalDocInfo, ErrorCode and ErrorMessage.
 */
#include "CommandTestSupport.h"

namespace {

// Has both a name and an INN. The cases show that a cashier with an empty name, such as InnOnly,
// sends no cashierInfo at all, while a name without an INN sends cashierName alone.
const TCashierInfo Cashier{QStringLiteral("Иванова"), QStringLiteral("500100732259")};
const TCashierInfo InnOnly{QString(), QStringLiteral("500100732259")};
const QString DocFile = QStringLiteral("/ext/doc/os.pr");

// The result is dereferenced without a check, so text must be a literal that parses.
TCurrency Money(const char *text)
{
    return *TCurrency::FromText(QString::fromLatin1(text));
}

} // namespace

TEST(ShiftCommands, Requests)
{
    using Client = TQZFRZorv740Protocol;
    // Every case passes TSessionEnd::Keep, so closeSession must be present and false. Print
    // requests follow these cases: a '#' in QR data is doubled ("A#B" becomes A##B inside
    // #QS4X10Y0D…#). Feed 0 omits the count (#M#) and feed 3 gives #M3#. A full cut is CM1 and a
    // partial cut is CM0. ResetCheck sends fullReset only when it is true.
    struct Case { const char *name; std::function<void(Client &)> run; const char *command; const char *body; };
    int shiftNum = 0;
    // Cash is sent in kopecks and cut off rather than rounded: 1500.5 gives 150050, 10.999 gives
    // 1099, and 0.009 gives 0. An empty filename is left out. PrintDocFromFN drops fiscalDocNum 0,
    // but GetDocFromFN and ReportFnRegistration still send number 0.
    const Case cases[] = {
        {"open shift", [&](Client &c) { c.OpenShift(Cashier, shiftNum, false, DocFile, TSessionEnd::Keep); },
         "OpenShift",
         R"({"printDoc":false,"filename":"/ext/doc/os.pr","cashierInfo":{"cashierName":"Иванова","cashierINN":"500100732259"}})"},
        {"open shift, INN without name",
         [&](Client &c) { c.OpenShift(InnOnly, shiftNum, true, QString(), TSessionEnd::Keep); }, "OpenShift",
         R"({"printDoc":true})"},
        {"close shift",
         [&](Client &c) {
             c.CloseShift({QStringLiteral("Петров"), QString()}, shiftNum, true, QString(), TSessionEnd::Keep);
         },
         "CloseShift", R"({"printDoc":true,"cashierInfo":{"cashierName":"Петров"}})"},
        {"bring", [&](Client &c) { c.BringMoney(Cashier, Money("1500.5"), true, QString(), TSessionEnd::Keep); },
         "BringMoney",
         R"({"printDoc":true,"cashierInfo":{"cashierName":"Иванова","cashierINN":"500100732259"},"cash":150050})"},
        {"bring below a kopeck",
         [&](Client &c) { c.BringMoney(TCashierInfo(), Money("0.009"), false, QString(), TSessionEnd::Keep); },
         "BringMoney", R"({"printDoc":false,"cash":0})"},
        {"withdraw",
         [&](Client &c) { c.WithdrawMoney(TCashierInfo(), Money("10.999"), false, DocFile, TSessionEnd::Keep); },
         "WithdrawMoney", R"({"printDoc":false,"filename":"/ext/doc/os.pr","cash":1099})"},
        {"settlements", [&](Client &c) { c.ReportStatusOfSettlements(InnOnly, true, QString(), TSessionEnd::Keep); },
         "ReportStatusOfSettlements", R"({"printDoc":true})"},
        {"report", [&](Client &c) { c.PrintReport(3, false, DocFile, TSessionEnd::Keep); }, "PrintReport",
         R"({"reportCode":3,"printDoc":false,"filename":"/ext/doc/os.pr"})"},
        {"document 0", [&](Client &c) { c.PrintDocFromFN(0, true, QString(), TSessionEnd::Keep); }, "PrintDocFromFN",
         R"({"printDoc":true})"},
        {"document 15", [&](Client &c) { c.PrintDocFromFN(15, true, QString(), TSessionEnd::Keep); }, "PrintDocFromFN",
         R"({"fiscalDocNum":15,"printDoc":true})"},
        {"document text 0", [&](Client &c) { c.GetDocFromFN(0, false, DocFile, TSessionEnd::Keep); }, "GetFnDocument",
         R"({"number":0,"printDoc":false,"filename":"/ext/doc/os.pr"})"},
        {"registration report", [&](Client &c) { c.ReportFnRegistration(0, true, QString(), TSessionEnd::Keep); },
         "ReportFnRegistration", R"({"number":0,"printDoc":true})"},
        {"text", [&](Client &c) { c.PrintString(QStringLiteral("Строка #1\n"), TSessionEnd::Keep); }, "Print",
         R"({"text":"Строка #1\n"})"},
        {"qr code", [&](Client &c) { c.PrintQRCode(QStringLiteral("A#B"), false, 4, 10, 0, TSessionEnd::Keep); },
         "Print", R"({"string":"#QS4X10Y0DA###B#","forcePrint":false})"},
        {"feed 0", [&](Client &c) { c.Feed(0, TSessionEnd::Keep); }, "Print", R"({"string":"#M#","forcePrint":true})"},
        {"feed 3", [&](Client &c) { c.Feed(3, TSessionEnd::Keep); }, "Print", R"({"string":"#M3#","forcePrint":true})"},
        {"full cut", [&](Client &c) { c.Cut(true, TSessionEnd::Keep); }, "Print",
         R"({"string":"#CM1#","forcePrint":true})"},
        {"partial cut", [&](Client &c) { c.Cut(false, TSessionEnd::Keep); }, "Print",
         R"({"string":"#CM0#","forcePrint":true})"},
        {"drawer", [&](Client &c) { c.OpenBox(TSessionEnd::Keep); }, "OpenBox", "{}"},
        {"beep", [&](Client &c) { c.Beep(200, 100, 3, TSessionEnd::Keep); }, "Beep",
         R"({"playingTime":200,"silenceTime":100,"repeatCount":3})"},
        {"repeat print", [&](Client &c) { c.RepeatPrint(TSessionEnd::Keep); }, "RepeatPrint", "{}"},
        {"reset", [&](Client &c) { c.ResetCheck(false, TSessionEnd::Keep); }, "ResetCheck", "{}"},
        {"full reset", [&](Client &c) { c.ResetCheck(true, TSessionEnd::Keep); }, "ResetCheck",
         R"({"fullReset":true})"},
        {"egais",
         [&](Client &c) {
             // Every argument goes to its own member unchanged, including the query string of the
             // URL.
             c.PrintEgaisSlip(5, 12, QStringLiteral("7701"), QStringLiteral("7702"), QStringLiteral("https://x/?a=1"),
                              QStringLiteral("AB12"), 3, TSessionEnd::Keep);
         },
         "PrintEgaisSlip",
         R"({"shiftNum":5,"checkNum":12,"inn":"7701","kpp":"7702","url":"https://x/?a=1","sign":"AB12","scale":3})"},
    };
    for (const Case &c : cases) {
        const TJsonValue request = SentRequest(c.run);
        EXPECT_EQ(request["command"], c.command) << c.name;
        EXPECT_EQ(request["closeSession"], false) << c.name;
        EXPECT_EQ(Body(request), Json(c.body)) << c.name;
    }
}

TEST(ShiftCommands, ShiftAnswers)
{
    TPeerClient bench;
    // The answers come in call order: a full OpenShift answer, a bare CloseShift answer, and a
    // refusal with result 21 for the settlements report.
    bench.Peer.AnswerJson(R"({"result":0,"shiftNum":7,"fiscalDocNum":101,"fiscalSign":"12345","dateTime":"2024-03-05T09:00:00"})");
    bench.Peer.AnswerJson(R"({"result":0})");
    bench.Peer.AnswerJson(R"({"result":21,"description":"Смена открыта","fiscalDocNum":5})");
    bench.Peer.CloseAfterRequest();
    ASSERT_TRUE(bench.Connect());

    int shiftNum = -1;
    ASSERT_TRUE(bench.Client.OpenShift(Cashier, shiftNum, false, DocFile, TSessionEnd::Keep));
    EXPECT_EQ(shiftNum, 7);
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 101);
    EXPECT_EQ(bench.Client.FiscalDocInfo().Sign, QStringLiteral("12345"));
    EXPECT_EQ(bench.Client.FiscalDocInfo().DateTime.ToWireText(), QStringLiteral("2024-03-05T09:00:00"));

    shiftNum = -1;
    ASSERT_TRUE(bench.Client.CloseShift(Cashier, shiftNum, false, DocFile, TSessionEnd::Keep));
    // The answer had neither shiftNum nor document members, so the outputs are reset to 0 and
    // empty rather than kept.
    EXPECT_EQ(shiftNum, 0);
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 0);
    EXPECT_TRUE(bench.Client.FiscalDocInfo().Sign.isEmpty());

    EXPECT_FALSE(bench.Client.ReportStatusOfSettlements(Cashier, true, QString(), TSessionEnd::Keep));
    // The nonzero result becomes ErrorCode, and "description" becomes ErrorMessage.
    EXPECT_EQ(bench.Client.ErrorCode(), 21);
    EXPECT_EQ(bench.Client.ErrorMessage(), QStringLiteral("Смена открыта"));
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 5); // read whatever "result" is

    shiftNum = 33;
    // The peer closed after its third answer, so this call has nothing to read.
    EXPECT_FALSE(bench.Client.OpenShift(Cashier, shiftNum, false, QString(), TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_EQ(shiftNum, 33); // a local failure keeps the caller's values
    // The number 5 left by the refused call survives too.
    EXPECT_EQ(bench.Client.FiscalDocInfo().Number, 5);
}
