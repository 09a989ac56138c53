#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class TQZFRZorv740Protocol;
class TShell;

// Shows in the status bar, once a second, how long a long transfer or wait
// has taken, so that nobody wonders whether the program hangs. The window
// keeps painting meanwhile: the exchanges run off the user-interface thread.
class TActivityClock final : public QObject
{
public:
    TActivityClock(TShell &shell, const QString &activity);
    ~TActivityClock() override;

    // The timer's handler.
    void ActivityTimerTimer();

private:
    TShell &FShell;
    QString FActivity;
    QTimer FTimer;
    QElapsedTimer FElapsed;
};

// WaitForRegister (service/) with the window painting meanwhile.
bool WaitForRegister(TShell &shell, TQZFRZorv740Protocol &client, int limitMs);
