// The test run of the receipt page: one-position receipts at an interval.
#include "receipts/ui/ReceiptPage.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "receipts/ReceiptTexts.h"
#include "receipts/ui/CheckIDForm.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Shell.h"

#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// While another operation talks to the register, the next test receipt
// waits this long and tries again.
constexpr int BusyRetryMs = 500;

TOpenCheckInfo TestHeader()
{
    TOpenCheckInfo header;
    header.TaxSystem = 1;
    return header;
}

TGoodsInfo TestPosition()
{
    const TCurrency one = TCurrency::FromUnits(TCurrency::Scale);
    TGoodsInfo goods;
    goods.ProductName = u"Товар 1"_s;
    goods.Qty = one;
    goods.Price = one;
    goods.Sum = one;
    goods.TaxCode = 6;
    goods.PaymentFormCode = 4;
    goods.ProductTypeCode = 1;
    return goods;
}

} // namespace

void TReceiptPage::SetTestRunActive(bool active)
{
    FTestRunActive = active;
    FPrintChecksButton->setText(active ? u"Остановить"_s : u"Печать чеков"_s);
}

void TReceiptPage::PrintChecksButtonClick()
{
    if (FTestRunActive) {
        // The receipt in progress finishes; the next tick ends the run.
        SetTestRunActive(false);
        FPrintChecksTimerStopFlag = true;
        return;
    }
    if (!AskTestRun())
        return;
    FReceiptMemo->Clear();
    SetTestRunActive(true);
    FPrintChecksTimer.setInterval(1);
    FPrintChecksTimerStopFlag = false;
    FPrintChecksTimer.start();
}

bool TReceiptPage::AskValue(const QString &caption, const QString &prompt, const QString &preset, QString &value)
{
    if (!FInputQueryForm)
        FInputQueryForm = std::make_unique<TInputQueryForm>(FShell.Window());
    FInputQueryForm->Prepare(caption, prompt, preset);
    if (!FShell.Services().Dialogs->ExecDialog(*FInputQueryForm))
        return false;
    value = FInputQueryForm->Value();
    return true;
}

bool TReceiptPage::AskTestRun()
{
    QString count, interval, withPrint;
    if (!AskValue(u"Печать чеков"_s, u"Количество чеков"_s, u"1"_s, count) ||
        !AskValue(u"Печать чеков"_s, u"Интервал, сек."_s, u"5"_s, interval) ||
        !AskValue(u"С печатью на ленте?"_s, u"0 - Нет, 1 - Да"_s, u"1"_s, withPrint))
        return false;
    for (const QString &answer : {count, interval}) {
        bool ok = false;
        answer.trimmed().toInt(&ok);
        if (!ok) {
            FShell.Services().Dialogs->ShowMessage(u"Информация"_s,
                                                   u"'"_s + answer + u"' is not a valid integer value"_s, miError);
            return false;
        }
    }
    FTestCheckCount = count.trimmed().toInt();
    // A negative interval would fire at once, over and over.
    FTestCheckInterval = qMax(0, interval.trimmed().toInt());
    FTestCheckWithPrint = withPrint == u"1";
    return true;
}

void TReceiptPage::PrintChecksTimerTimer()
{
    FPrintChecksTimer.stop();
    if (FPrintChecksTimerStopFlag)
        return;
    if (!FShell.TryBeginOperation()) {
        FPrintChecksTimer.start(BusyRetryMs);
        return;
    }
    FPrintChecksTimer.setInterval(FTestCheckInterval * 1000);
    int shiftNum = 0, checkNum = 0, errorCode = 0;
    QString errorText;
    const bool done = PrintTestCheck(FTestCheckWithPrint, shiftNum, checkNum, errorCode, errorText);
    FShell.EndOperation();
    const QDateTime now = FShell.Services().Now();
    FReceiptMemo->AddLines(done ? ReceiptTexts::TestCheckDone(now, shiftNum, checkNum)
                                : ReceiptTexts::TestCheckFailed(now, errorCode, errorText));
    --FTestCheckCount;
    FReceiptMemo->AddLine(ReceiptTexts::TestChecksLeft(FTestCheckCount));
    if (FTestCheckCount != 0)
        FPrintChecksTimer.start();
    else
        SetTestRunActive(false);
}

bool TReceiptPage::PrintTestCheck(bool printDoc, int &shiftNum, int &checkNum, int &errorCode, QString &errorText)
{
    const TConnectionParams params = FShell.ConnectionParams();
    TQZFRZorv740Protocol client;
    client.SetLogParams(params.LogEnabled, params.LogDirectory);
    const bool done = FShell.Services().Waiter->Run([&] {
        if (client.Connect(params) && client.OpenSession(params)) {
            TSaleInfo sale;
            TCurrency change;
            if (client.OpenCheck(TestHeader(), FCheckID, shiftNum, checkNum, printDoc, TSessionEnd::Keep)
                && client.AddGoods(TestPosition(), sale, TSessionEnd::Keep)
                && client.CloseCheck(TCloseCheckInfo(), shiftNum, checkNum, change, QString(), TSessionEnd::Keep)) {
                client.CloseSession();
                return true;
            }
        }
        errorCode = client.ErrorCode();
        errorText = client.ErrorMessage();
        if (client.SessionInfo().Opened)
            client.CloseSession();
        return false;
    });
    client.Disconnect();
    return done;
}
