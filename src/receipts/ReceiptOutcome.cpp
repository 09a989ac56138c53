/*
 * Decides how opening, closing or cancelling a receipt ended when the reply was lost. It compares
 * the status read afterwards with the one read before the command and, when the identifier is
 * known, the register's status for it. Each probe bundles the status members to read, an optional
 * Read step by identifier, and a Judge that maps the client's stored answers to an outcome.
 * Whenever the readings disagree, the outcome is okUnknown with no text.
 */
#include "receipts/ReceiptOutcome.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The status's receipt: none (open: TStatusCheckInfo::StatusOpen).
constexpr int ReceiptNone = 0;
// GetCheckStatus: not found, open, reset, closed.
constexpr int StatusNotFound = 0;
// Values of TClosedCheckInfo::StatusCode as compared in Opened and Closed.
constexpr int StatusOpen = 1;
constexpr int StatusClosed = 3;
// Receipts searched back for the identifier, as the status dialog starts.
constexpr int SearchDepth = 150;

// Text handed to the probe as CheckFirst.
const QString ReceiptCheck = u"открыт ли в ККТ чек («Состояние ККТ») и последний документ в ФН"_s;
// Status members the probes name: whether a receipt is open, and the last document number.
const QStringList ReceiptMembers = {u"checkInfo.status"_s, u"fnInfo.lastDoc.num"_s};

// The reply lands in the client's ClosedCheckInfo, which Judge then reads. TSessionEnd::Keep is
// passed on each query.
bool ReadById(TOutcomeReads &reads, const QString &checkID)
{
    return reads.Read(
        [&checkID](TQZFRZorv740Protocol &c) { return c.GetCheckStatus(checkID, SearchDepth, TSessionEnd::Keep); },
        {u"statusCode"_s});
}

} // namespace

// Done only if both sources say the receipt is open. Not done only if both say it is not. A mixed
// reading is unknown.
TOutcome TReceiptOutcome::Opened(const QString &checkID, const TStatusInfo &after, const TClosedCheckInfo &byId)
{
    const int status = after.CheckInfo.Status;
    if (byId.StatusCode == StatusOpen && status == TStatusCheckInfo::StatusOpen)
        return {okDone, u"Чек открыт: ID чека "_s + checkID};
    if (byId.StatusCode == StatusNotFound && status != TStatusCheckInfo::StatusOpen)
        return {okNotDone, u"Чек не открыт: в ККТ нет чека с ID "_s + checkID};
    return {okUnknown, {}};
}

TOutcome TReceiptOutcome::Closed(const TStatusInfo &after, const TClosedCheckInfo *byId, int lastDocBefore)
{
    // Closing makes exactly one fiscal document, the receipt.
    const int lastDoc = after.FNInfo.LastDoc_Num;
    // With lastDocBefore 41, a closed receipt must be document 42.
    const int receiptDoc = lastDocBefore + 1;
    // Still open and no new document means the close did not happen.
    if (after.CheckInfo.Status == TStatusCheckInfo::StatusOpen && lastDoc == lastDocBefore)
        return {okNotDone,
                u"Чек не закрыт: он остаётся открытым в ККТ (отменить или закрыть его можно на этой странице)"_s};
    // Any other mix, such as open with a new document, or two new documents, cannot be judged.
    if (after.CheckInfo.Status == TStatusCheckInfo::StatusOpen || lastDoc != receiptDoc)
        return {okUnknown, {}};
    // With no identifier, only the status and the document count decide.
    if (!byId)
        return {okDone, u"Чек закрыт: ФД № "_s + QString::number(lastDoc)};
    // The identifier's answer must confirm status 3 and the same document number; only then is the
    // fiscal sign shown.
    if (byId->StatusCode == StatusClosed && byId->FiscalDocNum == receiptDoc)
        return {okDone, u"Чек закрыт: ФД № "_s + QString::number(receiptDoc) + u", ФП "_s + byId->FiscalSign};
    return {okUnknown, {}};
}

TOutcome TReceiptOutcome::Cancelled(const TStatusInfo &after, int lastDocBefore)
{
    // Cancelling makes no fiscal document.
    if (after.FNInfo.LastDoc_Num != lastDocBefore)
        return {okUnknown, {}};
    // Checked only after the document count is unchanged; a new document makes the outcome
    // unknown.
    if (after.CheckInfo.Status == TStatusCheckInfo::StatusOpen)
        return {okNotDone, u"Чек не отменён: он остаётся открытым в ККТ"_s};
    // Only a status of ReceiptNone counts as cancelled; any other value is unknown.
    if (after.CheckInfo.Status == ReceiptNone)
        return {okDone, u"Открытый чек отменён"_s};
    return {okUnknown, {}};
}

// Captures sender by reference, so sender must outlive the probe. SentCheckID is read when Read
// and Judge run, not when the probe is built.
TOutcomeProbe TReceiptOutcome::OpenProbe(const TQZFRZorv740Protocol &sender, const TStatusInfo &before)
{
    return {.KktNum = before.KktNum,
            .StatusMembers = ReceiptMembers,
            .Read = [&sender](TOutcomeReads &reads) { return ReadById(reads, sender.SentCheckID()); },
            .Judge = [&sender](const TQZFRZorv740Protocol &client) {
                return Opened(sender.SentCheckID(), client.StatusInfo(), client.ClosedCheckInfo());
            },
            .CheckFirst = ReceiptCheck};
}

// checkID and lastDocBefore are copied in. An empty identifier skips the read, and Read reports
// success.
TOutcomeProbe TReceiptOutcome::CloseProbe(const QString &checkID, const TStatusInfo &before)
{
    const int lastDocBefore = before.FNInfo.LastDoc_Num;
    return {.KktNum = before.KktNum,
            .StatusMembers = ReceiptMembers,
            .Read = [checkID](TOutcomeReads &reads) { return checkID.isEmpty() || ReadById(reads, checkID); },
            .Judge = [checkID, lastDocBefore](const TQZFRZorv740Protocol &client) {
                return Closed(client.StatusInfo(), checkID.isEmpty() ? nullptr : &client.ClosedCheckInfo(),
                              lastDocBefore);
            },
            .CheckFirst = ReceiptCheck};
}

// Has no Read step: status and document count alone decide.
TOutcomeProbe TReceiptOutcome::CancelProbe(const TStatusInfo &before)
{
    const int lastDocBefore = before.FNInfo.LastDoc_Num;
    return {.KktNum = before.KktNum,
            .StatusMembers = ReceiptMembers,
            .Judge = [lastDocBefore](const TQZFRZorv740Protocol &client) {
                return Cancelled(client.StatusInfo(), lastDocBefore);
            },
            .CheckFirst = ReceiptCheck};
}
