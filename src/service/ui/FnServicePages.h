#pragma once

#include "shell/ui/PageFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TShell;
struct TStatusInfo;

// "Сервис ФН": the way to closing the fiscal drive and the reset of a debug
// drive.
class TFnServicePage final : public TPageFrame
{
public:
    explicit TFnServicePage(TShell &shell);

private:
    void CloseFnLinkButtonClick();
    void ResetDebugFnButtonClick();
    // The register's part of the reset; failures are shown, true on success.
    bool RunResetDebugFn();

    TShell &FShell;
    QPushButton *FCloseFnLinkButton;
    QPushButton *FResetDebugFnButton;
};

// "Сервис ФН - Закрытие ФН": closes the fiscal drive for good, after checks
// on a status read just before.
class TCloseFnPage final : public TPageFrame
{
public:
    explicit TCloseFnPage(TShell &shell);
    void ResetPage() override;

private:
    void CloseFnButtonClick();
    // Reads the status and applies the close rules; true when closing may go
    // on. The status read judges a lost answer of the closing.
    bool CheckBeforeClose(TStatusInfo &status);

    TShell &FShell;
    QLineEdit *FCloseFnCashierNameEdit;
    QLineEdit *FCloseFnCashierInnEdit;
    QLineEdit *FCloseFnAddressEdit;
    QLineEdit *FCloseFnLocationEdit;
    QPushButton *FCloseFnButton;
    QLabel *FCloseFnResultLabel; // the closing report of the last close
};
