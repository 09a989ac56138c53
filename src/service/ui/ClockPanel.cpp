#include "service/ui/ClockPanel.h"

#include "common/DateTime.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "service/ServiceOutcome.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClockTickMs = 1000;
constexpr int PauseBeforeSettingMs = 100;

} // namespace

TClockPanel::TClockPanel(TShell &shell, QWidget *parent)
    : QGroupBox(u" Дата/время ККТ "_s, parent), FShell(shell),
      FSetDateTimeButton(NewPageButton(u"SetDateTimeButton"_s, u"Установить дату/время"_s)),
      FSetDateTimePicker(new QDateTimeEdit), FDateTimeSyncCB(new QCheckBox(u"дата/время компьютера"_s))
{
    setObjectName(u"DateTimePanel"_s);
    FSetDateTimeButton->setMinimumWidth(200);
    FSetDateTimePicker->setObjectName(u"SetDateTimePicker"_s);
    FSetDateTimePicker->setDisplayFormat(u"dd.MM.yyyy HH:mm:ss"_s);
    FSetDateTimePicker->setCalendarPopup(true);
    FSetDateTimePicker->setMinimumWidth(170);
    FDateTimeSyncCB->setObjectName(u"DateTimeSyncCB"_s);
    FDateTimeSyncCB->setChecked(true);
    FServDateTimeTimer.setObjectName(u"ServDateTimeTimer"_s);
    FServDateTimeTimer.setInterval(ClockTickMs);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(FSetDateTimeButton);
    layout->addWidget(FSetDateTimePicker);
    layout->addWidget(FDateTimeSyncCB);
    layout->addStretch(1);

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
    FSetDateTimePicker->setEnabled(!sync);
    if (sync) {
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
    TDialogService &dialogs = *FShell.Services().Dialogs;
    if (dialogs.Ask(u"Подтверждение"_s, u"Выполнить установку даты/времени в ККТ ?"_s, miQuestion, dbOkCancel) != daOk)
        return;
    bool done = false;
    {
        TOperation op(FShell, {.Activity = u"Установка даты/времени"_s, .PauseFirst = false});
        FShell.Services().Waiter->Pause(PauseBeforeSettingMs);
        if (!op.Open())
            return;
        // The computer's time of this moment, not the one shown when asked.
        const QDateTime value = FDateTimeSyncCB->isChecked() ? FShell.Services().Now() : FSetDateTimePicker->dateTime();
        const TDateTime dateTime = TDateTime::FromQDateTime(value);
        done = op.Run([dateTime](TQZFRZorv740Protocol &client) { return client.SetDateTime(dateTime, true); }, true,
                      TServiceOutcome::ClockProbe(value, FShell.Services().Now));
    }
    if (done)
        dialogs.ShowMessage(u"Информация"_s, u"Дата/время успешно установлены"_s, miInformation);
}
