#pragma once

#include "protocol/InfoRecords.h"
#include "protocol/ReceiptRecords.h"
#include "session/OutcomeProbe.h"

class TQZFRZorv740Protocol;

// How opening, closing or cancelling a receipt ended when its answer was
// lost: by the receipt's identifier (GetCheckStatus) and the register's
// status (is a receipt open, the last document's number) against the
// status read before the command.
namespace TReceiptOutcome {

// byId: the register's answer about the identifier that OpenCheck sent.
TOutcome Opened(const QString &checkID, const TStatusInfo &after, const TClosedCheckInfo &byId);
// byId: about the receipt's identifier when the page knows it, else null;
// lastDocBefore: the last document's number read before the command.
TOutcome Closed(const TStatusInfo &after, const TClosedCheckInfo *byId, int lastDocBefore);
TOutcome Cancelled(const TStatusInfo &after, int lastDocBefore);

// sender: the client that sent OpenCheck (its SentCheckID); before: the
// status read before the command.
TOutcomeProbe OpenProbe(const TQZFRZorv740Protocol &sender, const TStatusInfo &before);
TOutcomeProbe CloseProbe(const QString &checkID, const TStatusInfo &before);
TOutcomeProbe CancelProbe(const TStatusInfo &before);

} // namespace TReceiptOutcome
