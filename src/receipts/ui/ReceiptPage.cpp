/*
 * Runs the receipt page, whose buttons open, fill, close, query, cancel and reprint a receipt on
 * the fiscal register. Most handlers first use a short TOperation to read the register status and
 * refuse a wrong receipt state. They then fill a dialog from settings and show it, save the
 * accepted values, and send the command in a second TOperation, writing the result to the memo.
 * FCheckID and FCheckSum carry the current receipt between handlers. Dialogs are created on first
 * use, and scanned codes reach whichever code-taking dialog is visible.
 */
#include "receipts/ui/ReceiptPage.h"

#include "common/IniFile.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "receipts/ReceiptOutcome.h"
#include "receipts/ReceiptSettings.h"
#include "receipts/ReceiptTexts.h"
#include "receipts/ui/CheckIDForm.h"
#include "receipts/ui/CheckMarkCodeForm.h"
#include "receipts/ui/DialogState.h"
#include "receipts/ui/IndAttrPropForm.h"
#include "receipts/ui/MarkingOperations.h"
#include "receipts/ui/ReceiptDialogs.h"
#include "receipts/ui/ScannerPort.h"
#include "session/DocumentFetch.h"
#include "shell/DialogService.h"
#include "shell/ui/Memo.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

namespace {

// File name passed to CloseCheck when the document is not printed; when printing, an empty name is
// passed instead.
const QString UnprintedReceiptFile = u"/ext/doc/wm.pr"_s;
// Register error code after which the unprintable receipt is reset.
constexpr int RepeatPrintImpossible = 639;
// Receipt status that a reprint requires.
constexpr int ReceiptUnprinted = 2;

// Creates the dialog on the first call only; later calls ignore args and return the same instance,
// owned by the unique_ptr.
template <class T, class... Args>
T &Lazy(std::unique_ptr<T> &dialog, Args &&...args)
{
    if (!dialog)
        dialog = std::make_unique<T>(std::forward<Args>(args)...);
    return *dialog;
}

} // namespace

TReceiptPage::TReceiptPage(TShell &shell, bool showTestRun)
    : TPageFrame(ptReceipt, u"Кассовый чек"_s), FShell(shell), FReceiptMemo(AddPageMemo(this, u"ReceiptMemo"_s)),
      FPrintChecksButton(NewPageButton(u"PrintChecksButton"_s, u"Печать чеков"_s)),
      FMarking(new TMarkingOperations(shell, FReceiptMemo, this)),
      FScannerPort(std::make_unique<TScannerPort>(shell, [this](const QString &code) { TakeScannedCode(code); }))
{
    setObjectName(u"Page_Receipt"_s);
    auto *openCheck = NewPageButton(u"OpenCheckButton"_s, u"Открыть чек"_s);
    // The caption wraps over two lines.
    auto *addPosition = NewPageButton(u"AddCheckPosButton"_s, u"Добавить в чек\nпредмет расчета"_s);
    auto *closeCheck = NewPageButton(u"CloseCheckButton"_s, u"Закрыть чек"_s);
    auto *checkStatus = NewPageButton(u"GetCheckStatusButton"_s, u"Состояние чека"_s);
    auto *resetCheck = NewPageButton(u"ResetCheckButton"_s, u"Отменить открытый чек"_s);
    auto *repeatPrint = NewPageButton(u"RepeatPrintButton"_s, u"Допечатать чек"_s);
    // The two-line caption gives the tallest hint, and the whole first row takes that height so
    // the buttons line up.
    const int height = addPosition->sizeHint().height();
    for (QPushButton *button : {openCheck, addPosition, closeCheck, checkStatus})
        button->setMinimumHeight(height);
    AddButtonRow(this, {openCheck, addPosition, closeCheck, checkStatus});
    AddButtonRow(this, {resetCheck, repeatPrint, FPrintChecksButton});
    // The test-run button always exists but is shown only when showTestRun is set.
    FPrintChecksButton->setVisible(showTestRun);
    Body()->addWidget(FMarking->Panel());

    connect(openCheck, &QPushButton::clicked, this, [this] { OpenCheckButtonClick(); });
    connect(addPosition, &QPushButton::clicked, this, [this] { AddCheckPosButtonClick(); });
    connect(closeCheck, &QPushButton::clicked, this, [this] { CloseCheckButtonClick(); });
    connect(checkStatus, &QPushButton::clicked, this, [this] { GetCheckStatusButtonClick(); });
    connect(resetCheck, &QPushButton::clicked, this, [this] { ResetCheckButtonClick(); });
    connect(repeatPrint, &QPushButton::clicked, this, [this] { RepeatPrintButtonClick(); });
    connect(FPrintChecksButton, &QPushButton::clicked, this, [this] { PrintChecksButtonClick(); });
    // Single-shot: each start gives one PrintChecksTimerTimer call.
    FPrintChecksTimer.setSingleShot(true);
    connect(&FPrintChecksTimer, &QTimer::timeout, this, [this] { PrintChecksTimerTimer(); });
}

TReceiptPage::~TReceiptPage() = default;

void TReceiptPage::TakeScannedCode(const QString &code)
{
    // A scanned code goes to the visible position dialog first, otherwise to a visible mark-code
    // form, and is dropped when neither is shown.
    if (FAddCheckPosForm && FAddCheckPosForm->isVisible())
        FAddCheckPosForm->TakeScannedCode(code);
    else if (TCheckMarkCodeForm *form = FMarking->VisibleCheckMarkCodeForm())
        form->TakeScannedCode(code);
}

void TReceiptPage::WindowShown()
{
    // The port is reopened from settings on show and after each settings change, and closed when
    // the window closes.
    FScannerPort->OpenFromSettings();
}

void TReceiptPage::SettingsChanged()
{
    FScannerPort->OpenFromSettings();
}

void TReceiptPage::WindowClosing()
{
    FScannerPort->Close();
}

TIndAttrPropForm &TReceiptPage::IndAttrPropForm()
{
    return Lazy(FIndAttrPropForm, FShell);
}

TOpenCheckPropForm &TReceiptPage::OpenCheckPropForm()
{
    // This and the position dialog get the same lazily created industry form.
    return Lazy(FOpenCheckPropForm, FShell, IndAttrPropForm());
}

TAddCheckPosForm &TReceiptPage::AddCheckPosForm()
{
    return Lazy(FAddCheckPosForm, FShell, IndAttrPropForm());
}

TCloseCheckPropForm &TReceiptPage::CloseCheckPropForm()
{
    return Lazy(FCloseCheckPropForm, FShell);
}

TCheckIDForm &TReceiptPage::CheckIDForm()
{
    return Lazy(FCheckIDForm, FShell);
}

TOperationSpec TReceiptPage::Spec(const QString &activity, bool pauseFirst) const
{
    // Heading is the activity with an ellipsis appended; the navigation tree is the one entry in
    // LockSet.
    return {.Memo = FReceiptMemo,
            .LockSet = {FShell.NavTree()},
            .Heading = activity + u" ..."_s,
            .Activity = activity,
            .PauseFirst = pauseFirst};
}

// Returns false when the operation cannot open, the status read fails, or allowed rejects
// CheckInfo.Status; in the last case Refuse shows the given text. The status is copied out, when
// asked for, before the test. On success the operation is closed before the caller shows its
// dialog.
bool TReceiptPage::ReceiptStateAllows(const TOperationSpec &spec, const std::function<bool(int)> &allowed,
                                      const QString &refusal, TStatusInfo *status)
{
    TOperation op(FShell, spec);
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
        return false;
    if (status)
        *status = op.Client().StatusInfo();
    if (!allowed(op.Client().StatusInfo().CheckInfo.Status)) {
        op.Refuse(refusal);
        return false;
    }
    op.Close();
    return true;
}

void TReceiptPage::OpenCheckButtonClick()
{
    const QString activity = u"Открытие чека"_s;
    TStatusInfo before;
    // Opening needs no receipt to be open; the status read here is kept for the probe that judges
    // an unclear failure.
    if (!ReceiptStateAllows(
            Spec(activity), [](int status) { return status != TStatusCheckInfo::StatusOpen; },
            u"В ККТ уже есть открытый чек"_s, &before))
        return;
    TOpenCheckPropForm &form = OpenCheckPropForm();
    const TIniFile ini = ReadSettingsFile(FShell.Settings());
    form.PrintDoc = TReceiptSettings::LoadPrintDoc(ini);
    // The dialog starts from the saved print flag and header, with the shell's cashier name and
    // Inn passed in.
    form.OpenCheckInfo = TReceiptSettings::LoadOpenCheckInfo(ini, FShell.CashierName(), FShell.CashierInn());
    form.Prepare();
    if (!FShell.Services().Dialogs->ExecDialog(form)) {
        // Cancel clears the memo and sends nothing.
        FReceiptMemo->Clear();
        return;
    }
    const TOpenCheckInfo info = form.OpenCheckInfo;
    const bool printDoc = form.PrintDoc;
    // Settings are saved before the command is sent, so the accepted values stay even if opening
    // fails.
    WriteSettings(FShell.Settings(), [&](TIniFile &settings) {
        TReceiptSettings::SavePrintDoc(settings, printDoc);
        TReceiptSettings::SaveOpenCheckInfo(settings, info);
    });

    TOperation op(FShell, Spec(activity, false));
    int shiftNum = 0;
    int checkNum = 0;
    if (!op.Open())
        return;
    if (!op.Run(
            [&](TQZFRZorv740Protocol &client) {
                return client.OpenCheck(info, FCheckID, shiftNum, checkNum, printDoc, TSessionEnd::Keep);
            },
            TFailureHeadline::None, TReceiptOutcome::OpenProbe(op.Client(), before))) {
        // The command failed, but the probe found the receipt open, so the check ID the client
        // sent is adopted and the total starts from zero.
        if (op.ProbedOutcome() == okDone) {
            FCheckID = op.Client().SentCheckID();
            FCheckSum = TCurrency();
        }
        return;
    }
    op.Close();
    FReceiptMemo->Clear();
    // On this path FCheckID holds the value OpenCheck wrote through its argument.
    FReceiptMemo->AddLines(ReceiptTexts::Opened(FCheckID, shiftNum, checkNum));
    FCheckSum = TCurrency();
}

void TReceiptPage::AddCheckPosButtonClick()
{
    const QString activity = u"Добавление позиции в чек"_s;
    if (!ReceiptStateAllows(
            Spec(activity), [](int status) { return status == TStatusCheckInfo::StatusOpen; },
            u"В ККТ нет открытого чека"_s))
        return;
    TAddCheckPosForm &form = AddCheckPosForm();
    form.GoodsInfo = TReceiptSettings::LoadGoodsInfo(ReadSettingsFile(FShell.Settings()));
    form.Prepare();
    if (!FShell.Services().Dialogs->ExecDialog(form)) {
        FReceiptMemo->Clear();
        return;
    }
    const TGoodsInfo goods = form.GoodsInfo;
    WriteSettings(FShell.Settings(), [&](TIniFile &settings) { TReceiptSettings::SaveGoodsInfo(settings, goods); });

    TOperation op(FShell, Spec(activity, false));
    if (!op.Open())
        return;
    // Some VAT rates need the firmware date checked first; a non-empty refusal ends the operation
    // without sending the position.
    if (ReceiptTexts::VatRateNeedsFirmwareCheck(goods.TaxCode)) {
        if (!op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
            return;
        const QStringList refusal = ReceiptTexts::VatRateRefusal(goods.TaxCode, op.Client().CommonInfo().ProgramDate);
        if (!refusal.isEmpty()) {
            op.Close();
            FReceiptMemo->Clear();
            FReceiptMemo->AddLines(refusal);
            return;
        }
    }
    TSaleInfo sale;
    if (!op.Run([&](TQZFRZorv740Protocol &client) { return client.AddGoods(goods, sale, TSessionEnd::Keep); },
                TFailureHeadline::None))
        return;
    op.Close();
    // The register's running total of the receipt, later offered as cash in the closing dialog.
    FCheckSum = sale.CheckSum;
    FReceiptMemo->Clear();
    FReceiptMemo->AddLines(ReceiptTexts::Added(sale));
}

void TReceiptPage::CloseCheckButtonClick()
{
    const QString activity = u"Закрытие чека"_s;
    // The print flag comes from the saved open-check settings and is not asked again; the same ini
    // also gives the closing dialog's start values.
    const TIniFile ini = ReadSettingsFile(FShell.Settings());
    const bool printDoc = TReceiptSettings::LoadPrintDoc(ini);
    TStatusInfo before;
    if (!ReceiptStateAllows(
            Spec(activity), [](int status) { return status == TStatusCheckInfo::StatusOpen; },
            u"В ККТ нет открытого чека"_s, &before))
        return;
    TCloseCheckPropForm &form = CloseCheckPropForm();
    form.CloseCheckInfo = TReceiptSettings::LoadCloseCheckInfo(ini);
    // Cash is prefilled with the total after the last added position, or zero after an open, close
    // or cancel.
    form.CloseCheckInfo.Cash = FCheckSum;
    form.Prepare();
    if (!FShell.Services().Dialogs->ExecDialog(form)) {
        FReceiptMemo->Clear();
        return;
    }
    const TCloseCheckInfo payment = form.CloseCheckInfo;
    WriteSettings(FShell.Settings(),
                  [&](TIniFile &settings) { TReceiptSettings::SaveCloseCheckInfo(settings, payment); });

    TOperation op(FShell, Spec(activity, false));
    // With printDoc false the command gets UnprintedReceiptFile as its file name; with true it
    // gets an empty name.
    const QString fileName = printDoc ? QString() : UnprintedReceiptFile;
    int shiftNum = 0;
    int checkNum = 0;
    TCurrency change;
    if (!op.Open())
        return;
    QString document;
    const auto command = [&](TQZFRZorv740Protocol &client) {
        return client.CloseCheck(payment, shiftNum, checkNum, change, fileName, TSessionEnd::Keep);
    };
    // The probe uses the receipt ID and the status read before; okDone means the register closed
    // the receipt despite the error, so the total is cleared.
    if (!RunDocumentCommand(op.Session(), command, fileName, document, TReceiptOutcome::CloseProbe(FCheckID, before))) {
        if (op.ProbedOutcome() == okDone)
            FCheckSum = TCurrency();
        return;
    }
    op.Close();
    FReceiptMemo->Clear();
    // The document text has CR-LF turned into LF and surrounding white space trimmed before
    // display.
    FReceiptMemo->AddLines(ReceiptTexts::Closed(shiftNum, checkNum, op.Client().FiscalDocInfo(), change,
                                                document.replace(u"\r\n"_s, u"\n"_s).trimmed()));
    FCheckSum = TCurrency();
}

void TReceiptPage::GetCheckStatusButtonClick()
{
    // The status query needs no state check; the dialog starts at the last opened receipt's ID,
    // and the ID and depth are read from its widgets.
    TCheckIDForm &form = CheckIDForm();
    form.Prepare(FCheckID);
    if (!FShell.Services().Dialogs->ExecDialog(form))
        return;
    const QString checkID = form.CheckIDEdit()->text();
    const int depth = form.DepthSpin()->value();
    TOperation op(FShell, Spec(u"Запрос состояния чека"_s));
    if (!op.Open()
        || !op.Run(
            [&](TQZFRZorv740Protocol &client) { return client.GetCheckStatus(checkID, depth, TSessionEnd::Keep); },
            TFailureHeadline::None))
        return;
    op.Close();
    FReceiptMemo->Clear();
    FReceiptMemo->AddLines(ReceiptTexts::Status(checkID, op.Client().ClosedCheckInfo()));
}

void TReceiptPage::ResetCheckButtonClick()
{
    const QString activity = u"Отмена открытого чека"_s;
    TStatusInfo before;
    if (!ReceiptStateAllows(
            Spec(activity), [](int status) { return status == TStatusCheckInfo::StatusOpen; },
            u"В ККТ нет открытого чека"_s, &before))
        return;
    // Confirmation is asked only after the state check passes; anything but OK stops before a
    // second operation opens.
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Отменить открытый чек?"_s, miQuestion, dbOkCancel) !=
        daOk)
        return;
    TOperation op(FShell, Spec(activity, false));
    if (!op.Open())
        return;
    // ResetCheck gets false here and true after an unprintable receipt; CancelProbe decides
    // whether an unclear failure still cancelled the receipt.
    if (!op.Run([](TQZFRZorv740Protocol &client) { return client.ResetCheck(false, TSessionEnd::Keep); },
                TFailureHeadline::None, TReceiptOutcome::CancelProbe(before))) {
        if (op.ProbedOutcome() == okDone)
            FCheckSum = TCurrency();
        return;
    }
    op.Close();
    FReceiptMemo->Clear();
    FReceiptMemo->AddLines({QString(), u"Открытый чек успешно отменен"_s});
    FCheckSum = TCurrency();
}

void TReceiptPage::RepeatPrintButtonClick()
{
    TOperation op(FShell, Spec(u"Печать чека"_s));
    // The status is checked inline, not through ReceiptStateAllows, because this same operation
    // stays open for the reprint and its error handling.
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
        return;
    if (op.Client().StatusInfo().CheckInfo.Status != ReceiptUnprinted) {
        op.Refuse(u"В ККТ нет чека, который необходимо допечатать"_s);
        return;
    }
    // When Try fails, the memo shows the error code and message taken from the client.
    if (op.Try([](TQZFRZorv740Protocol &client) { return client.RepeatPrint(TSessionEnd::Keep); })) {
        op.Close();
        FReceiptMemo->Clear();
        FReceiptMemo->AddLines({QString(), u"Чек успешно допечатан"_s});
        return;
    }
    const int errorCode = op.Client().ErrorCode();
    FReceiptMemo->Clear();
    FReceiptMemo->AddLines({QString(), ReceiptTexts::RepeatPrintError(errorCode, op.Client().ErrorMessage())});
    if (errorCode == RepeatPrintImpossible) {
        // The register would otherwise keep waiting for this receipt.
        FReceiptMemo->AddLines({QString(), u"Данный чек невозможно допечатать"_s});
        // The reset result is ignored; the operation is closed either way.
        op.Try([](TQZFRZorv740Protocol &client) { return client.ResetCheck(true, TSessionEnd::Keep); });
    }
    op.Close();
}
