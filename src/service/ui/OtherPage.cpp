/*
 * Builds the "Прочее" page as a grid of four buttons, each followed on its row by the fields it
 * uses, and sends one register command per click. The print, beep and drawer handlers read their
 * fields at the moment of the click and wrap the values in a command that ends with
 * TSessionEnd::Close. RunCommand opens a TOperation for that command and runs it only when Open
 * succeeds. The restart button hands the whole job to RestartKkt.
 */
#include "service/ui/OtherPage.h"

#include "protocol/QZFRZorv740Protocol.h"
#include "shell/UiWaiter.h"
#include "shell/ui/KktRestart.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pause taken before the drawer command's operation opens; the print and beep commands pass none
// and start at once.
constexpr int OpenBoxPauseMs = 100;
constexpr int ButtonWidth = 200;

// NewNumberField sets the range before the value, so a value outside minimum..maximum would be
// clamped by QSpinBox to the nearest bound.
QSpinBox *NewSpin(const QString &name, const QString &hint, int minimum, int maximum, int value)
{
    QSpinBox *spin = NewNumberField(name, minimum, maximum);
    // The row has no captions: the hint names the field.
    SetUnlabelledName(spin, hint);
    spin->setValue(value);
    spin->setMinimumWidth(80);
    return spin;
}

} // namespace

// The spin boxes start at 300 ms of sound, 0 ms of silence and one repeat, within 0–9999 ms and
// 1–999 repeats.
TOtherPage::TOtherPage(TShell &shell)
    : TPageFrame(ptOther, u"Прочее"_s), FShell(shell), FPrintStringEdit(new QLineEdit(u"Строка для печати"_s)),
      FBeepPlayingTimeSpin(NewSpin(u"BeepPlayingTimeSpin"_s, u"Время звучания, мс"_s, 0, 9999, 300)),
      FBeepSilenceTimeSpin(NewSpin(u"BeepSilenceTimeSpin"_s, u"Время паузы, мс"_s, 0, 9999, 0)),
      FBeepRepeatCountSpin(NewSpin(u"BeepRepeatCountSpin"_s, u"Количество повторов"_s, 1, 999, 1))
{
    setObjectName(u"Page_Other"_s);
    FPrintStringEdit->setObjectName(u"PrintStringEdit"_s);
    SetUnlabelledName(FPrintStringEdit, u"Текст строки для печати"_s);
    QPushButton *printButton = NewPageButton(u"PrintStringButton"_s, u"Печать строки"_s);
    QPushButton *beepButton = NewPageButton(u"BeepButton"_s, u"Звуковой сигнал"_s);
    QPushButton *openBoxButton = NewPageButton(u"OpenBoxButton"_s, u"Открыть денежный ящик"_s);
    QPushButton *restartButton = NewPageButton(u"RestartKktButton"_s, u"Перезапустить ККТ"_s);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(printButton, 0, 0);
    grid->addWidget(FPrintStringEdit, 0, 1, 1, 4);
    grid->addWidget(beepButton, 1, 0);
    grid->addWidget(FBeepPlayingTimeSpin, 1, 1);
    grid->addWidget(FBeepSilenceTimeSpin, 1, 2);
    grid->addWidget(FBeepRepeatCountSpin, 1, 3);
    grid->addWidget(openBoxButton, 2, 0);
    grid->addWidget(restartButton, 3, 0);
    // Only column 4 stretches, so the print field, which spans columns 1 to 4, takes the spare
    // width while the spin boxes keep theirs.
    grid->setColumnStretch(4, 1);
    for (QPushButton *button : {printButton, beepButton, openBoxButton, restartButton})
        button->setMinimumWidth(ButtonWidth);
    Body()->addLayout(grid);
    Body()->addStretch(1);
    // Tab reads the rows as they are laid out: each button, then its fields.
    const QList<QWidget *> reading = {printButton,          FPrintStringEdit,     beepButton,
                                      FBeepPlayingTimeSpin, FBeepSilenceTimeSpin, FBeepRepeatCountSpin,
                                      openBoxButton,        restartButton};
    // Each pass links one widget to the next, so the eight widgets take seven setTabOrder calls.
    for (qsizetype i = 1; i < reading.size(); ++i)
        setTabOrder(reading[i - 1], reading[i]);

    connect(printButton, &QPushButton::clicked, this, [this] { PrintStringButtonClick(); });
    connect(beepButton, &QPushButton::clicked, this, [this] { BeepButtonClick(); });
    connect(openBoxButton, &QPushButton::clicked, this, [this] { OpenBoxButtonClick(); });
    connect(restartButton, &QPushButton::clicked, this, [this] { RestartKktButtonClick(); });
}

void TOtherPage::RunCommand(const QString &activity, const TCommand &command, int pauseMs)
{
    TOperation op(FShell, {.Activity = activity, .PauseFirst = false});
    // A pauseMs of zero or less skips the wait; the pause comes before Open, and the command is
    // not sent if Open fails.
    if (pauseMs > 0)
        FShell.Services().Waiter->Pause(pauseMs);
    if (op.Open())
        op.Run(command);
}

void TOtherPage::PrintStringButtonClick()
{
    // The text is copied into the command now, so edits made after the click do not change what is
    // printed.
    const QString text = FPrintStringEdit->text();
    RunCommand(u"Печать строки"_s,
               [text](TQZFRZorv740Protocol &client) { return client.PrintString(text, TSessionEnd::Close); });
}

void TOtherPage::BeepButtonClick()
{
    const int playing = FBeepPlayingTimeSpin->value();
    const int silence = FBeepSilenceTimeSpin->value();
    const int repeat = FBeepRepeatCountSpin->value();
    RunCommand(u"Звуковой сигнал"_s,
               [=](TQZFRZorv740Protocol &client) { return client.Beep(playing, silence, repeat, TSessionEnd::Close); });
}

void TOtherPage::OpenBoxButtonClick()
{
    RunCommand(
        u"Открытие ящика"_s, [](TQZFRZorv740Protocol &client) { return client.OpenBox(TSessionEnd::Close); },
        OpenBoxPauseMs);
}

void TOtherPage::RestartKktButtonClick()
{
    // No operation is built here; RestartKkt runs the whole restart with the shell.
    RestartKkt(FShell);
}
