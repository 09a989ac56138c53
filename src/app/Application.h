#pragma once

#include <QApplication>

class TDialogService;

// The program's application object: every event passes through the
// top-level guard, so an uncaught error is shown and the program carries on.
class TApplication final : public QApplication
{
public:
    TApplication(int &argc, char **argv);

    void SetDialogs(TDialogService *dialogs) { FDialogs = dialogs; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    TDialogService *FDialogs = nullptr;
};
