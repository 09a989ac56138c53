/*
 * Checks the verdicts TReceiptOutcome gives on whether a receipt command took effect, by comparing
 * the register's status before the command with what is read afterwards. The first test passes
 * hand-built status snapshots and closed-receipt readings to the Closed, Opened and Cancelled
 * judges. The second builds the Open, Close and Cancel probes after an OpenCheck whose answer was
 * lost, then feeds them scripted JSON answers. Each case pairs a verdict with the expected line.
 */
#include "receipts/ReceiptOutcome.h"

#include "support/OutcomeCases.h"
#include "support/OutcomeReadings.h"
#include "support/StandInLogin.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ReceiptOutcomeTest, ByIdentifierThenByTheLastDocument)
{
    // open has a receipt in state 1 at last document 1287; none has no receipt at that same
    // number, and newDocument is none with the counter moved on by one, to 1288.
    TStatusInfo open;
    open.CheckInfo.Status = 1;
    open.FNInfo.LastDoc_Num = 1287;
    TStatusInfo none;
    none.FNInfo.LastDoc_Num = 1287;
    TStatusInfo newDocument = none;
    newDocument.FNInfo.LastDoc_Num = 1288;
    // unknown leaves StatusCode unset, while closed, opened and reset set codes 3, 1 and 2 as the
    // cases below use them; closed also carries document 1288 and its fiscal sign.
    TClosedCheckInfo unknown;
    TClosedCheckInfo closed;
    closed.StatusCode = 3;
    closed.FiscalDocNum = 1288;
    closed.FiscalSign = u"3595301353"_s;
    TClosedCheckInfo opened;
    opened.StatusCode = 1;
    TClosedCheckInfo reset;
    reset.StatusCode = 2;

    // Closed gets 1287 as the last document before. One new document with a closed reading is done
    // and quoted with number and sign; with no reading, the number alone is quoted. A reading that
    // is not closed gives unknown, a receipt still open gives not done, and no receipt without a
    // new document gives unknown. Opened is done only with a receipt open and a code-1 reading.
    // Cancelled is done when nothing is open and the counter stays at 1287.
    const TOutcomeCase cases[] = {
        {"closed by id", TReceiptOutcome::Closed(newDocument, &closed, 1287), okDone,
         u"Чек закрыт: ФД № 1288, ФП 3595301353"_s},
        {"closed, id unknown", TReceiptOutcome::Closed(newDocument, nullptr, 1287), okDone, u"Чек закрыт: ФД № 1288"_s},
        {"a document, but not of this receipt", TReceiptOutcome::Closed(newDocument, &unknown, 1287), okUnknown, {}},
        {"still open", TReceiptOutcome::Closed(open, nullptr, 1287), okNotDone,
         u"Чек не закрыт: он остаётся открытым в ККТ (отменить или закрыть его можно на этой странице)"_s},
        {"gone without a document", TReceiptOutcome::Closed(none, nullptr, 1287), okUnknown, {}},
        {"opened", TReceiptOutcome::Opened(u"17"_s, open, opened), okDone, u"Чек открыт: ID чека 17"_s},
        {"not opened", TReceiptOutcome::Opened(u"17"_s, none, unknown), okNotDone,
         u"Чек не открыт: в ККТ нет чека с ID 17"_s},
        {"another receipt open", TReceiptOutcome::Opened(u"17"_s, open, unknown), okUnknown, {}},
        {"opened and reset since", TReceiptOutcome::Opened(u"17"_s, none, reset), okUnknown, {}},
        {"cancelled", TReceiptOutcome::Cancelled(none, 1287), okDone, u"Открытый чек отменён"_s},
        {"not cancelled", TReceiptOutcome::Cancelled(open, 1287), okNotDone,
         u"Чек не отменён: он остаётся открытым в ККТ"_s},
        {"closed rather than cancelled", TReceiptOutcome::Cancelled(newDocument, 1287), okUnknown, {}},
    };
    ExpectOutcomes(cases);
}

// A receipt open on SameKkt, the last document 1287.
TStatusInfo ReceiptOpenBefore()
{
    TStatusInfo status;
    status.KktNum = SameKkt;
    status.CheckInfo.Status = 1;
    status.FNInfo.LastDoc_Num = 1287;
    return status;
}

// Builds a status answer with the receipt state and last document number set; kktNum is written
// only when a register number is passed.
QByteArray ReceiptStatus(int receipt, int lastDoc, const char *kkt = nullptr)
{
    return StatusAnswer([=](TJsonValue &s) {
        Member(s, "checkInfo.status") = receipt;
        Member(s, "fnInfo.lastDoc.num") = lastDoc;
        if (kkt)
            s["kktNum"] = kkt;
    });
}

// The client that sent OpenCheck and never heard back.
struct TLostOpenCheck
{
    // The peer drops the connection after the request, so OpenCheck fails and the sender marks the
    // answer as lost, with Read 2000 bounding the wait. The sent id stays readable through
    // SentCheckID for the open probe's expected line.
    TLostOpenCheck()
    {
        peer.CloseAfterRequest();
        EXPECT_TRUE(sender.Connect(StandInAddress(u"127.0.0.1"_s, peer.Port(), {.Read = 2000})));
        QString id;
        int shift = 0;
        int receipt = 0;
        EXPECT_FALSE(sender.OpenCheck(TOpenCheckInfo(), id, shift, receipt, false, TSessionEnd::Keep));
        EXPECT_TRUE(sender.AnswerLost());
    }
    TScriptedPeer peer;
    TQZFRZorv740Protocol sender;
};

// Four kinds of reading after a lost answer: another register at the
// address, the same one moved as the command moves it, the same one moved
// otherwise, an answer without a member the judge relies on.
TEST(ReceiptOutcomeTest, ProbesBelieveOnlyTheSameRegisterMovedByTheOneCommand)
{
    TLostOpenCheck lost;
    // The open probe starts from a status with no receipt open; close and cancel start from one
    // with a receipt open at document 1287.
    TStatusInfo noReceipt = ReceiptOpenBefore();
    noReceipt.CheckInfo.Status = 0;
    const TOutcomeProbe open = TReceiptOutcome::OpenProbe(lost.sender, noReceipt);
    const TOutcomeProbe close = TReceiptOutcome::CloseProbe(u"17"_s, ReceiptOpenBefore());
    const TOutcomeProbe cancel = TReceiptOutcome::CancelProbe(ReceiptOpenBefore());
    const QByteArray openById = R"({"result":0,"statusCode":1})";
    const QByteArray closedById =
        R"({"result":0,"statusCode":3,"checkInfo":{"fiscalDocNum":1288,"fiscalSign":"3595301353"}})";
    const QString openedLine = u"Чек открыт: ID чека "_s + lost.sender.SentCheckID();
    // Answers are read in order, status first and then the id reading; cancel reads status alone.
    // Another kktNum gives OtherRegister, the move the command makes gives done, any other move
    // gives NeitherWay, and a missing or null member gives Lacks with its path. For close, 1290 is
    // three documents past 1287 where one is expected.
    const TReadingCase cases[] = {
        {"open: another register", ProbeReading(open, {ReceiptStatus(1, 1287, OtherKkt), openById}), okUnknown,
         OtherRegister},
        {"open: done", ProbeReading(open, {ReceiptStatus(1, 1287), openById}), okDone, openedLine},
        {"open: found open, none open", ProbeReading(open, {ReceiptStatus(0, 1287), openById}), okUnknown, NeitherWay},
        {"open: no status code", ProbeReading(open, {ReceiptStatus(1, 1287), R"({"result":0})"}), okUnknown,
         Lacks("statusCode")},
        {"close: another register", ProbeReading(close, {ReceiptStatus(0, 1288, OtherKkt), closedById}), okUnknown,
         OtherRegister},
        {"close: done", ProbeReading(close, {ReceiptStatus(0, 1288), closedById}), okDone,
         u"Чек закрыт: ФД № 1288, ФП 3595301353"_s},
        {"close: three documents on", ProbeReading(close, {ReceiptStatus(0, 1290), closedById}), okUnknown,
         NeitherWay},
        {"close: no last document",
         ProbeReading(close, {StatusAnswer([](TJsonValue &s) { s["fnInfo"].erase("lastDoc"); }), closedById}),
         okUnknown, Lacks("fnInfo.lastDoc.num")},
        {"cancel: another register", ProbeReading(cancel, {ReceiptStatus(0, 1287, OtherKkt)}), okUnknown,
         OtherRegister},
        {"cancel: done", ProbeReading(cancel, {ReceiptStatus(0, 1287)}), okDone, u"Открытый чек отменён"_s},
        {"cancel: a document made", ProbeReading(cancel, {ReceiptStatus(0, 1288)}), okUnknown, NeitherWay},
        {"cancel: null receipt state",
         ProbeReading(cancel, {StatusAnswer([](TJsonValue &s) { Member(s, "checkInfo.status") = nullptr; })}),
         okUnknown, Lacks("checkInfo.status")},
    };
    ExpectReadings(cases);
}

} // namespace
