#pragma once

#include "protocol/ConnectionParams.h"
#include "settings/ProgramPaths.h"
#include "shell/AppServices.h"
#include "shell/TransferMeter.h"

#include <QString>

class QWidget;
class TMemo;
class TSettings;

// What the main window offers every page: the current register, the shared
// services and the shell operations the pages call.
class TShell
{
public:
    virtual ~TShell() = default;

    virtual const TConnectionParams &ConnectionParams() const = 0;
    virtual TAppServices &Services() = 0;
    virtual TSettings &Settings() = 0;
    virtual const TProgramPaths &Paths() const = 0;
    virtual bool FactoryMode() const = 0;
    // The main window: the parent of the pages' dialogs.
    virtual QWidget *Window() = 0;
    virtual QWidget *NavTree() const = 0;

    // The cashier of the settings.
    virtual QString CashierName() const = 0;
    virtual QString CashierInn() const = 0;

    // The activity text of the status bar; empty when idle.
    virtual void SetActivity(const QString &text) = 0;
    // The progress bar of a long transfer in the status bar; hidden when
    // the view is not visible. A window without one shows nothing.
    virtual void ShowTransfer(const TTransferView &) {}
    // The scanner port's state in the status bar.
    virtual void SetScannerState(const QString &text) = 0;
    virtual void ShowConnState(bool connected) = 0;
    // Shows the current register's factory number in the status bar and
    // tells every page; KktNum() gives it back.
    virtual void ShowKktNum(const QString &kktNum) = 0;
    virtual QString KktNum() const = 0;
    // Makes register n of the list (1-based) current, as "Выбор кассы" does.
    virtual void ChooseKkt(int number) = 0;
    // Selects the navigation node with the tag, which shows its page.
    virtual void SelectPage(int tag) = 0;
    // Shows the page with the tag without touching the navigation tree.
    virtual void ShowPageByTag(int tag) = 0;
    // False (with the reason in the memo) when the cashier of the settings
    // cannot be used.
    virtual bool CheckCashierSettings(TMemo *memo) = 0;

    // One operation at a time: false while another one runs.
    virtual bool TryBeginOperation() = 0;
    virtual void EndOperation() = 0;
};
