/*
 * Tests the marking-code commands of TQZFRZorv740Protocol against a scripted peer. One part checks
 * the JSON request each command sends. Another checks how the offline and online check results are
 * filled from answers: keys that are missing leave reset values, and a call that fails once the
 * peer closes the connection resets the result and reports error -1. CodeInfo builds the input
 * that each request is derived from.
 */
#include "CommandTestSupport.h"

namespace {

using Client = TQZFRZorv740Protocol;

TMarkingCodeInfo CodeInfo(int plannedStatus, const char *qty, int measureUnit, int timeout)
{
    TMarkingCodeInfo info;
    info.MC = QStringLiteral("01046000000000002152ABC<0x1D>93XYZ");
    info.PlannedStatus = plannedStatus;
    // The requests send qty in ten-thousandths: "2.5" becomes 25000, "1" becomes 10000 and
    // "1.0001" becomes 10001.
    info.Qty = *TCurrency::FromText(QString::fromLatin1(qty));
    info.MeasureUnit = measureUnit;
    info.ProcessingMode = 1;
    info.Timeout = timeout;
    info.PartNumerator = 1;
    info.PartDenominator = 2;
    return info;
}

} // namespace

TEST(MarkingCommands, Requests)
{
    struct Case { const char *name; std::function<void(Client &)> run; const char *command; const char *body; };
    TMarkingCodeOfflineCheckResult offline;
    TMarkingCodeOnlineCheckResult online;
    bool completed = false;
    int raw = 0;
    // A negative timeout (-1, -5) is left out, while 0 and 30 are sent. "part" is sent only when
    // qty is exactly one piece and the planned status is 2 or 4.
    const Case cases[] = {
        {"no timeout", [&](Client &c) { c.CheckMarkingCode(CodeInfo(1, "2.5", 0, -1), offline, TSessionEnd::Keep); },
         "CheckMarkingCode", R"({"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","plannedStatus":1,"qty":25000,
            "measureUnit":0,"processingMode":1})"},
        {"timeout 0, part of a piece",
         [&](Client &c) { c.CheckMarkingCode(CodeInfo(4, "1", 0, 0), offline, TSessionEnd::Keep); }, "CheckMarkingCode",
         R"({"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","plannedStatus":4,"qty":10000,
            "measureUnit":0,"processingMode":1,"timeout":0,"part":{"numerator":1,"denominator":2}})"},
        {"part needs one piece",
         [&](Client &c) { c.CheckMarkingCode(CodeInfo(2, "1.0001", 0, 30), offline, TSessionEnd::Keep); },
         "CheckMarkingCode", R"({"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","plannedStatus":2,"qty":10001,
            "measureUnit":0,"processingMode":1,"timeout":30})"},
        {"part needs status 2 or 4",
         [&](Client &c) { c.CheckMarkingCode(CodeInfo(3, "1", 0, -5), offline, TSessionEnd::Keep); },
         "CheckMarkingCode", R"({"mc":"MDEwNDYwMDAwMDAwMDAwMDIxNTJBQkMdOTNYWVo=","plannedStatus":3,"qty":10000,
            "measureUnit":0,"processingMode":1})"},
        {"poll", [&](Client &c) { c.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep); },
         "GetMarkingCodeCheckResult", "{}"},
        {"accept", [&](Client &c) { c.AcceptMarkingCode(raw, TSessionEnd::Keep); }, "AcceptMarkingCode", "{}"},
        {"reject", [&](Client &c) { c.RejectMarkingCode(TSessionEnd::Keep); }, "RejectMarkingCode", "{}"},
        {"abort", [&](Client &c) { c.AbortMarkingCodeChecking(TSessionEnd::Keep); }, "AbortMarkingCodeChecking", "{}"},
        {"clear table", [&](Client &c) { c.ClearMarkingCodeValidationTable(TSessionEnd::Keep); },
         "ClearMarkingCodeValidationTable", "{}"},
        {"offline report",
         [&](Client &c) { c.FnOfflineCrptReport(QStringLiteral("/ext/doc/crpt.txt"), false, TSessionEnd::Keep); },
         "FnOfflineConfirm", R"({"filename":"/ext/doc/crpt.txt","isForming":true,"isAccept":false})"},
    };
    for (const Case &c : cases) {
        // TSessionEnd::Keep must appear as "closeSession": false, and the command's own fields are
        // compared apart from the envelope.
        const TJsonValue request = SentRequest(c.run);
        EXPECT_EQ(request["command"], c.command) << c.name;
        EXPECT_EQ(request["closeSession"], false) << c.name;
        EXPECT_EQ(Body(request), Json(c.body)) << c.name;
    }
}

TEST(MarkingCommands, OfflineCheckAnswers)
{
    TPeerClient bench;
    // The first answer is complete, the second has an empty "mcInfo", and then the peer closes, so
    // the third call fails.
    bench.Peer.AnswerJson(R"({"result":0,"fnCheck":{"checkResult":15,"isValid":true,"result":3},
        "mcInfo":{"mcType":2,"mcGoodsID":"04600000000000"},"isOfflineMode":true})");
    bench.Peer.AnswerJson(R"({"result":0,"mcInfo":{}})");
    bench.Peer.CloseAfterRequest();
    ASSERT_TRUE(bench.Connect());
    const TMarkingCodeInfo info = CodeInfo(1, "1", 0, -1);
    TMarkingCodeOfflineCheckResult result;
    ASSERT_TRUE(bench.Client.CheckMarkingCode(info, result, TSessionEnd::Keep));
    EXPECT_EQ(result.CheckResult, 15);
    EXPECT_TRUE(result.MCIsValid);
    EXPECT_EQ(result.Result2004, 3);
    EXPECT_EQ(result.MCType, 2);
    EXPECT_EQ(result.MCGoodsID, QStringLiteral("04600000000000"));
    EXPECT_TRUE(result.IsOfflineMode);

    ASSERT_TRUE(bench.Client.CheckMarkingCode(info, result, TSessionEnd::Keep));
    EXPECT_EQ(result.CheckResult, -1); // no "fnCheck": the reset values
    EXPECT_FALSE(result.MCIsValid);
    EXPECT_EQ(result.Result2004, -1);
    EXPECT_EQ(result.MCType, -1);      // present "mcInfo" without its keys
    EXPECT_TRUE(result.MCGoodsID.isEmpty());
    EXPECT_FALSE(result.IsOfflineMode);

    result.CheckResult = 7;
    // CheckResult is set to 7 first to show the failed call still overwrites it.
    EXPECT_FALSE(bench.Client.CheckMarkingCode(info, result, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_EQ(result.CheckResult, -1); // reset before the request
}

TEST(MarkingCommands, OnlineCheckAndAcceptAnswers)
{
    TPeerClient bench;
    // The answers are used in order: a full online result, one with only "processingResult", then
    // an accept with a raw value and an accept without one.
    bench.Peer.AnswerJson(R"({"result":0,"isCompleted":true,"onlineCheck":{"result":0,"description":"ok",
        "processingResult":1,"mcCheckResult":true,"plannedStatusCheckResult":2,"mcCheckResultRaw":15,
        "correctedData":{"mcType":3,"mcGoodsID":"g","processingMode":4}}})");
    bench.Peer.AnswerJson(R"({"result":0,"onlineCheck":{"processingResult":0}})");
    bench.Peer.AnswerJson(R"({"result":0,"mcCheckResultRaw":15})");
    bench.Peer.AnswerJson(R"({"result":0})");
    bench.Peer.CloseAfterRequest();
    ASSERT_TRUE(bench.Connect());

    bool completed = false;
    TMarkingCodeOnlineCheckResult online;
    ASSERT_TRUE(bench.Client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep));
    EXPECT_TRUE(completed);
    EXPECT_EQ(online.Result, 0);
    EXPECT_EQ(online.Description, QStringLiteral("ok"));
    EXPECT_TRUE(online.MCCheckResultExists && online.MCCheckResult);
    EXPECT_TRUE(online.PlannedStatusCheckResultExists);
    EXPECT_EQ(online.MCCheckResultRaw, 15);
    EXPECT_TRUE(online.CorrectedMCTypeExists && online.CorrectedMCGoodsIDExists && online.CorrectedProcessingModeExists);
    EXPECT_EQ(online.CorrectedMCGoodsID, QStringLiteral("g"));
    EXPECT_EQ(online.CorrectedProcessingMode, 4);

    ASSERT_TRUE(bench.Client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep));
    EXPECT_FALSE(completed);
    // A missing "result" inside "onlineCheck" gives -1 and a missing "description" gives empty
    // text.
    EXPECT_EQ(online.Result, -1);
    EXPECT_TRUE(online.Description.isEmpty());
    EXPECT_TRUE(online.ProcessingResultExists);
    EXPECT_EQ(online.ProcessingResult, 0);
    EXPECT_FALSE(online.MCCheckResultExists || online.PlannedStatusCheckResultExists || online.MCCheckResultRawExists
                 || online.CorrectedMCTypeExists || online.CorrectedMCGoodsIDExists
                 || online.CorrectedProcessingModeExists);
    EXPECT_EQ(online.MCCheckResultRaw, 15); // values without their flag stay as they were

    int raw = 0;
    ASSERT_TRUE(bench.Client.AcceptMarkingCode(raw, TSessionEnd::Keep));
    EXPECT_EQ(raw, 15);
    ASSERT_TRUE(bench.Client.AcceptMarkingCode(raw, TSessionEnd::Keep));
    // Without "mcCheckResultRaw" in the answer the raw value becomes -1.
    EXPECT_EQ(raw, -1);

    completed = true;
    online.ProcessingResultExists = true;
    // The peer has closed, so the call fails, and completed and the existence flags are cleared
    // even though they were set beforehand.
    EXPECT_FALSE(bench.Client.GetMarkingCodeCheckResult(completed, online, TSessionEnd::Keep));
    EXPECT_EQ(bench.Client.ErrorCode(), -1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(online.ProcessingResultExists);
}
