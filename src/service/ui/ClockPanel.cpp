/*
 * Runs the date/time panel. While the sync box is checked, the picker is disabled and a one-second
 * timer keeps it showing the current time from the shell's services. Unchecking stops the timer
 * and lets the user pick a time. The button hands SetKktClock a function, so the time is taken
 * when it is sent.
 */
#include "service/ui/ClockPanel.h"

#include "shell/ui/FlowLayout.h"
#include "shell/ui/KktClock.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClockTickMs = 1000;

} // namespace

TClockPanel::TClockPanel(TShell &shell, QWidget *parent)
    : QGroupBox(u" Дата/время ККТ "_s, parent), FShell(shell),
      FSetDateTimeButton(NewPageButton(u"SetDateTimeButton"_s, u"Установить дату/время"_s)),
      FSetDateTimePicker(new QDateTimeEdit), FDateTimeSyncCB(new QCheckBox(u"дата/время компьютера"_s))
{
    setObjectName(u"DateTimePanel"_s);
    FSetDateTimePicker->setObjectName(u"SetDateTimePicker"_s);
    FSetDateTimePicker->setDisplayFormat(u"dd.MM.yyyy HH:mm:ss"_s);
    FSetDateTimePicker->setCalendarPopup(true);
    FSetDateTimePicker->setMinimumWidth(170);
    SetUnlabelledName(FSetDateTimePicker, u"Дата и время для ККТ"_s);
    FDateTimeSyncCB->setObjectName(u"DateTimeSyncCB"_s);
    // Checked here, but the timer only starts once DateTimeSyncCBClick runs, as Reset does.
    FDateTimeSyncCB->setChecked(true);
    FServDateTimeTimer.setObjectName(u"ServDateTimeTimer"_s);
    FServDateTimeTimer.setInterval(ClockTickMs);

    auto *layout = new TFlowLayout(this);
    layout->addWidget(FSetDateTimeButton);
    layout->addWidget(FSetDateTimePicker);
    layout->addWidget(FDateTimeSyncCB);

    // QCheckBox::clicked comes only from the user, not from setChecked, which is why Reset calls
    // the handler itself.
    connect(FDateTimeSyncCB, &QCheckBox::clicked, this, [this] { DateTimeSyncCBClick(); });
    connect(&FServDateTimeTimer, &QTimer::timeout, this, [this] { ServDateTimeTimerTimer(); });
    connect(FSetDateTimeButton, &QPushButton::clicked, this, [this] { SetDateTimeButtonClick(); });
}

void TClockPanel::Reset()
{
    FDateTimeSyncCB->setChecked(true);
    DateTimeSyncCBClick();
}

void TClockPanel::DateTimeSyncCBClick()
{
    const bool sync = FDateTimeSyncCB->isChecked();
    // The picker can be edited only when it does not follow the computer's clock.
    FSetDateTimePicker->setEnabled(!sync);
    if (sync) {
        // Fills the picker at once instead of leaving the old time for up to a second.
        ServDateTimeTimerTimer();
        FServDateTimeTimer.start();
    } else {
        FServDateTimeTimer.stop();
    }
}

void TClockPanel::ServDateTimeTimerTimer()
{
    FSetDateTimePicker->setDateTime(FShell.Services().Now());
}

void TClockPanel::SetDateTimeButtonClick()
{
    // The computer's time of the moment it is sent, not the one shown when asked.
    SetKktClock(FShell, [this] {
        // Chosen when the function is called: while syncing, a live time rather than the second
        // shown on the picker.
        return FDateTimeSyncCB->isChecked() ? FShell.Services().Now() : FSetDateTimePicker->dateTime();
    });
}
