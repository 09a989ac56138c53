#include "receipts/ReceiptOutcome.h"

#include "protocol/QZFRZorv740Protocol.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ReceiptOpen = 1;
// GetCheckStatus: not found, open, reset, closed.
constexpr int StatusNotFound = 0;
constexpr int StatusOpen = 1;
constexpr int StatusClosed = 3;
// Receipts searched back for the identifier, as the status dialog starts.
constexpr int SearchDepth = 150;

const QString ReceiptCheck = u"открыт ли в ККТ чек («Состояние ККТ») и последний документ в ФН"_s;

} // namespace

TOutcome TReceiptOutcome::Opened(const QString &checkID, const TClosedCheckInfo &byId)
{
    if (byId.StatusCode == StatusOpen)
        return {okDone, u"Чек открыт: ID чека "_s + checkID};
    if (byId.StatusCode == StatusNotFound)
        return {okNotDone, u"Чек не открыт: в ККТ нет чека с ID "_s + checkID};
    return {okUnknown, {}};
}

TOutcome TReceiptOutcome::Closed(const TStatusInfo &after, const TClosedCheckInfo &byId, int lastDocBefore)
{
    if (after.CheckInfo.Status == ReceiptOpen)
        return {okNotDone,
                u"Чек не закрыт: он остаётся открытым в ККТ (отменить или закрыть его можно на этой странице)"_s};
    if (byId.StatusCode == StatusClosed)
        return {okDone, u"Чек закрыт: ФД № "_s + QString::number(byId.FiscalDocNum) + u", ФП "_s + byId.FiscalSign};
    if (after.FNInfo.LastDoc_Num > lastDocBefore)
        return {okDone, u"Чек закрыт: ФД № "_s + QString::number(after.FNInfo.LastDoc_Num)};
    return {okUnknown, {}};
}

TOutcome TReceiptOutcome::Cancelled(const TStatusInfo &after)
{
    if (after.CheckInfo.Status == ReceiptOpen)
        return {okNotDone, u"Чек не отменён: он остаётся открытым в ККТ"_s};
    return {okDone, u"Открытый чек отменён"_s};
}

TOutcomeProbe TReceiptOutcome::OpenProbe(const TQZFRZorv740Protocol &sender)
{
    return {.Read = [&sender](TQZFRZorv740Protocol &client) {
                return client.GetCheckStatus(sender.SentCheckID(), SearchDepth, false);
            },
            .Judge = [&sender](const TQZFRZorv740Protocol &client) {
                return Opened(sender.SentCheckID(), client.ClosedCheckInfo());
            },
            .CheckFirst = ReceiptCheck};
}

TOutcomeProbe TReceiptOutcome::CloseProbe(const QString &checkID, int lastDocBefore)
{
    return {.Read = [checkID](TQZFRZorv740Protocol &client) {
                return client.GetStatusInfo(false)
                       && (checkID.isEmpty() || client.GetCheckStatus(checkID, SearchDepth, false));
            },
            .Judge = [lastDocBefore](const TQZFRZorv740Protocol &client) {
                return Closed(client.StatusInfo(), client.ClosedCheckInfo(), lastDocBefore);
            },
            .CheckFirst = ReceiptCheck};
}

TOutcomeProbe TReceiptOutcome::CancelProbe()
{
    return {.Read = [](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(false); },
            .Judge = [](const TQZFRZorv740Protocol &client) { return Cancelled(client.StatusInfo()); },
            .CheckFirst = ReceiptCheck};
}
