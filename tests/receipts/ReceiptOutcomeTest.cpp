#include "receipts/ReceiptOutcome.h"

#include "support/OutcomeCases.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ReceiptOutcomeTest, ByIdentifierThenByTheLastDocument)
{
    TStatusInfo open;
    open.CheckInfo.Status = 1;
    TStatusInfo none;
    none.FNInfo.LastDoc_Num = 1287;
    TStatusInfo newDocument = none;
    newDocument.FNInfo.LastDoc_Num = 1288;
    TClosedCheckInfo unknown;
    TClosedCheckInfo closed;
    closed.StatusCode = 3;
    closed.FiscalDocNum = 1288;
    closed.FiscalSign = u"3595301353"_s;
    TClosedCheckInfo opened;
    opened.StatusCode = 1;
    TClosedCheckInfo reset;
    reset.StatusCode = 2;

    const TOutcomeCase cases[] = {
        {"closed by id", TReceiptOutcome::Closed(none, closed, 1287), okDone,
         u"Чек закрыт: ФД № 1288, ФП 3595301353"_s},
        {"closed, id unknown", TReceiptOutcome::Closed(newDocument, unknown, 1287), okDone, u"Чек закрыт: ФД № 1288"_s},
        {"still open", TReceiptOutcome::Closed(open, unknown, 1287), okNotDone,
         u"Чек не закрыт: он остаётся открытым в ККТ (отменить или закрыть его можно на этой странице)"_s},
        {"gone without a document", TReceiptOutcome::Closed(none, unknown, 1287), okUnknown, {}},
        {"opened", TReceiptOutcome::Opened(u"17"_s, opened), okDone, u"Чек открыт: ID чека 17"_s},
        {"not opened", TReceiptOutcome::Opened(u"17"_s, unknown), okNotDone,
         u"Чек не открыт: в ККТ нет чека с ID 17"_s},
        {"opened and reset since", TReceiptOutcome::Opened(u"17"_s, reset), okUnknown, {}},
        {"cancelled", TReceiptOutcome::Cancelled(none), okDone, u"Открытый чек отменён"_s},
        {"not cancelled", TReceiptOutcome::Cancelled(open), okNotDone, u"Чек не отменён: он остаётся открытым в ККТ"_s},
    };
    ExpectOutcomes(cases);
}

} // namespace
