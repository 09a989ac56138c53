#pragma once

#include "app/logic/AppServices.h"
#include "app/logic/ConnectionParams.h"

#include <QString>

class QWidget;
class TMemo;

// What the main window offers every page: the current register, the shared
// services and the shell operations the pages call.
class TShell
{
public:
    virtual ~TShell() = default;

    virtual const TConnectionParams &ConnectionParams() const = 0;
    virtual TAppServices &Services() = 0;
    virtual QWidget *NavTree() const = 0;

    // The activity text of the status bar; empty when idle.
    virtual void SetActivity(const QString &text) = 0;
    virtual void ShowConnState(bool connected) = 0;
    virtual void ShowKktNum(const QString &kktNum) = 0;
    // False (with the reason in the memo) when the cashier of the settings
    // cannot be used.
    virtual bool CheckCashierSettings(TMemo *memo) = 0;

    // One operation at a time: false while another one runs.
    virtual bool TryBeginOperation() = 0;
    virtual void EndOperation() = 0;
};
