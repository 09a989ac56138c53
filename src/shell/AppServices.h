#pragma once

#include <QDateTime>

#include <functional>

class TDialogService;
class TUiWaiter;

// What the shell and the pages use to talk to the user and to wait; tests
// hand in scripted answers, instant pauses and a clock of their own.
struct TAppServices
{
    TDialogService *Dialogs = nullptr;
    TUiWaiter *Waiter = nullptr;
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
};
