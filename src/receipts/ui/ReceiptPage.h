#pragma once

#include "common/Currency.h"
#include "shell/ui/PageFrame.h"

#include <QTimer>

#include <functional>
#include <memory>

class QPushButton;
class TAddCheckPosForm;
class TCheckIDForm;
class TCloseCheckPropForm;
class TIndAttrPropForm;
class TInputQueryForm;
class TMarkingOperations;
class TScannerPort;
class TMemo;
class TOpenCheckPropForm;
class TShell;
struct TOperationSpec;
struct TStatusInfo;

// "Кассовый чек": a receipt opened, filled and closed by hand, its state by
// identifier, cancelling an open receipt, finishing an interrupted print,
// and the hidden test run of one-position receipts.
class TReceiptPage final : public TPageFrame
{
public:
    TReceiptPage(TShell &shell, bool showTestRun);
    ~TReceiptPage() override;

    void OpenCheckButtonClick();
    void AddCheckPosButtonClick();
    void CloseCheckButtonClick();
    void GetCheckStatusButtonClick();
    void ResetCheckButtonClick();
    void RepeatPrintButtonClick();
    void PrintChecksButtonClick();
    void PrintChecksTimerTimer();

    const QString &CheckID() const { return FCheckID; }
    TCurrency CheckSum() const { return FCheckSum; }
    int TestCheckCount() const { return FTestCheckCount; }
    QTimer &PrintChecksTimer() { return FPrintChecksTimer; }

    // The dialogs, made on first use.
    TOpenCheckPropForm &OpenCheckPropForm();
    TAddCheckPosForm &AddCheckPosForm();
    TCloseCheckPropForm &CloseCheckPropForm();
    TIndAttrPropForm &IndAttrPropForm();
    TCheckIDForm &CheckIDForm();

    // "Маркировка": checking marking codes and clearing their table.
    TMarkingOperations &Marking() const { return *FMarking; }
    // A code from the scanner goes to the position dialog when it is on the
    // screen, else to the marking-code dialog, else nowhere.
    void TakeScannedCode(const QString &code);
    TScannerPort &ScannerPort() const { return *FScannerPort; }

    void WindowShown() override;
    void SettingsChanged() override;
    void WindowClosing() override;

private:
    // The first exchange of a two-step operation: the state of the receipt
    // in the register, the session closed again before the user decides.
    // False (reported) when the register cannot say or the state refuses;
    // status: where the register's status goes, when wanted.
    bool ReceiptStateAllows(const TOperationSpec &spec, const std::function<bool(int)> &allowed,
                            const QString &refusal, TStatusInfo *status = nullptr);
    TOperationSpec Spec(const QString &activity, bool pauseFirst = true) const;
    // The three questions of the test run; false when one was cancelled or
    // not a number.
    bool AskTestRun();
    bool AskValue(const QString &caption, const QString &prompt, const QString &preset, QString &value);
    bool PrintTestCheck(bool printDoc, int &shiftNum, int &checkNum, int &errorCode, QString &errorText);
    void SetTestRunActive(bool active);

    TShell &FShell;
    TMemo *FReceiptMemo;
    QPushButton *FPrintChecksButton;
    QTimer FPrintChecksTimer;

    QString FCheckID;
    TCurrency FCheckSum;
    int FTestCheckCount = 0;
    int FTestCheckInterval = 0;
    bool FTestCheckWithPrint = false;
    bool FPrintChecksTimerStopFlag = false;
    bool FTestRunActive = false; // the button's state: 0 idle, 1 running

    std::unique_ptr<TIndAttrPropForm> FIndAttrPropForm;
    std::unique_ptr<TOpenCheckPropForm> FOpenCheckPropForm;
    std::unique_ptr<TAddCheckPosForm> FAddCheckPosForm;
    std::unique_ptr<TCloseCheckPropForm> FCloseCheckPropForm;
    std::unique_ptr<TCheckIDForm> FCheckIDForm;
    std::unique_ptr<TInputQueryForm> FInputQueryForm;
    TMarkingOperations *FMarking;
    std::unique_ptr<TScannerPort> FScannerPort;
};
