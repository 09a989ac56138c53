#pragma once

#include <QGroupBox>
#include <QTimer>

class QCheckBox;
class QDateTimeEdit;
class QPushButton;
class TShell;

// Date/time panel of "Сервис ККТ": sets the register's clock to the
// computer's time (the picker follows it once a second) or to a time the
// user picks.
class TClockPanel final : public QGroupBox
{
public:
    explicit TClockPanel(TShell &shell, QWidget *parent = nullptr);

    // Another register became current: follow the computer's clock again.
    void Reset();

    void DateTimeSyncCBClick();
    void ServDateTimeTimerTimer();
    void SetDateTimeButtonClick();

private:
    TShell &FShell;
    QPushButton *FSetDateTimeButton;
    QDateTimeEdit *FSetDateTimePicker;
    QCheckBox *FDateTimeSyncCB;
    QTimer FServDateTimeTimer;
};
