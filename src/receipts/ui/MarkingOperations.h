#pragma once

#include <QObject>

#include <memory>

class QPushButton;
class QWidget;
class TCheckMarkCodeForm;
class TMemo;
class TOperation;
class TShell;

// "Маркировка" of the receipt page: checking a marking code in the fiscal
// drive and with the marking system, the cashier's decision, and clearing
// the drive's table of checked codes. Results go to the page's memo.
class TMarkingOperations final : public QObject
{
public:
    // Between two polls of the marking system, and how many polls at most
    // (about two minutes) before the check is given up.
    static constexpr int DefaultPollPauseMs = 500;
    static constexpr int DefaultPollLimit = 240;

    TMarkingOperations(TShell &shell, TMemo *memo, QObject *parent = nullptr);
    ~TMarkingOperations() override;

    // The group "Маркировка" with its buttons, for the page to place.
    QWidget *Panel() const { return FPanel; }

    void CheckMarkingCodeButtonClick();
    void ClearMarkingCodeValidationTableButtonClick();
    // Stops a running wait for the marking system; the register's check is
    // aborted.
    void StopMarkingCheckButtonClick();

    TCheckMarkCodeForm &CheckMarkCodeForm();
    // The dialog if it is on the screen, for codes from the scanner.
    TCheckMarkCodeForm *VisibleCheckMarkCodeForm() const;

    void SetPolling(int pauseMs, int limit);

private:
    // The fiscal drive's check and the marking system's; false when the
    // operation ended without a decision.
    bool RunCheck(const struct TMarkingCodeInfo &info);
    bool WaitForMarkingSystem(TOperation &op);
    void Decide(bool accept);
    void AddLines(const QStringList &lines);

    TShell &FShell;
    TMemo *FMemo;
    QWidget *FPanel;
    QPushButton *FCheckButton;
    QPushButton *FClearButton;
    QPushButton *FStopButton;
    bool FStopRequested = false;
    int FPollPauseMs = DefaultPollPauseMs;
    int FPollLimit = DefaultPollLimit;
    std::unique_ptr<TCheckMarkCodeForm> FCheckMarkCodeForm;
};
