/*
 * Drives the service page of the main window through the TMainFormTest fixture: it finds widgets
 * by object name, clicks them and answers scripted dialogs, then checks the dialog texts, the
 * saved settings and the emulated register's state. It covers the clock-sync box and picker,
 * setting the register's clock, the normal and factory layouts, file names kept across a restart,
 * and deriving a MAC from a factory number.
 */
#include "support/MainFormFixture.h"

#include "service/ui/ServicePage.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

using namespace Qt::Literals::StringLiterals;

using ServicePageTest = TMainFormTest;

// Reads the emulated register's current time through the host's WithState callback and hands it
// out of the lambda.
QDateTime RegisterClock(TEmulatorHost &host)
{
    QDateTime now;
    host.WithState([&](TRegisterState &s) { now = s.Now(); });
    return now;
}

TEST_F(ServicePageTest, ClockFollowsTheComputerUntilTheBoxIsCleared)
{
    TMainForm &form = NewForm();
    const QDateTime fixed(QDate(2031, 2, 3), QTime(4, 5, 6));
    // The page takes the computer's time from Services().Now, so a fixed time makes what the
    // picker shows predictable.
    form.Services().Now = [&] { return fixed; };
    auto *sync = Find<QCheckBox>(u"DateTimeSyncCB"_s);
    auto *picker = Find<QDateTimeEdit>(u"SetDateTimePicker"_s);
    EXPECT_TRUE(sync->isChecked());
    EXPECT_FALSE(picker->isEnabled());
    EXPECT_EQ(picker->displayFormat(), u"dd.MM.yyyy HH:mm:ss"_s);
    // Clearing the box hands the picker to the user.
    sync->click();
    EXPECT_TRUE(picker->isEnabled());
    // Checking the box again refills the picker from Now, so it now shows the fixed time and is
    // locked again.
    sync->click();
    EXPECT_EQ(picker->dateTime(), fixed);
    EXPECT_FALSE(picker->isEnabled());
}

TEST_F(ServicePageTest, SetsTheClockToThePickedTimeAndReadsItBack)
{
    NewForm();
    // Clearing the box so the picked time, not the computer's time, is sent.
    Find<QCheckBox>(u"DateTimeSyncCB"_s)->click();
    const QDateTime picked(QDate(2030, 5, 6), QTime(7, 8, 9));
    Find<QDateTimeEdit>(u"SetDateTimePicker"_s)->setDateTime(picked);
    // One OK answers the confirmation; the second text is the success message.
    Dialogs.Answers = {daOk};
    Find<QPushButton>(u"SetDateTimeButton"_s)->click();
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Выполнить установку даты/времени в ККТ ?"_s,
                                            u"Дата/время успешно установлены"_s}));
    // The register's clock runs on from the time set, so a few seconds of drift are allowed.
    EXPECT_LE(std::abs(RegisterClock(Host).secsTo(picked)), 5);
    // The request carries the time in ISO form with no zone, exactly as it was picked.
    EXPECT_EQ(Host.Faults().LastRequest().value("dateTime", ""), "2030-05-06T07:08:09");
}

TEST_F(ServicePageTest, WithTheBoxCheckedTheTimeOfSendingIsSent)
{
    TMainForm &form = NewForm();
    // Every look at the clock is an hour later than the one before.
    QDateTime clock(QDate(2032, 1, 1), QTime(10, 0, 0));
    // Each reading of the clock is an hour later than the one before, so a value read later can
    // never equal one read earlier.
    form.Services().Now = [&] {
        clock = clock.addSecs(3600);
        return clock;
    };
    Find<QCheckBox>(u"DateTimeSyncCB"_s)->click();
    // Clear, then check again: the picker is refilled from one reading of the clock.
    Find<QCheckBox>(u"DateTimeSyncCB"_s)->click();
    const QDateTime shown = Find<QDateTimeEdit>(u"SetDateTimePicker"_s)->dateTime();
    Dialogs.Answers = {daOk};
    Find<QPushButton>(u"SetDateTimeButton"_s)->click();
    const QDateTime sent = QDateTime::fromString(
        QString::fromStdString(Host.Faults().LastRequest().value("dateTime", "")), u"yyyy-MM-ddTHH:mm:ss"_s);
    // A sent time later than the shown one proves the clock was read again when sending, instead
    // of the picker's value being sent.
    EXPECT_GT(sent, shown);
}

TEST_F(ServicePageTest, NormalLayoutAndFileNamesRememberedAcrossARestart)
{
    NewForm();
    // In the normal layout every panel except the factory one is visible, and the logo field can
    // be edited.
    for (const QString &shown : {u"DateTimePanel"_s, u"FwUpdatePanel"_s, u"FwWiFiUpdatePanel"_s, u"LogoPanel"_s,
                                 u"KktNumBox"_s, u"KktMacBox"_s})
        EXPECT_FALSE(Find<QGroupBox>(shown)->isHidden()) << shown.toStdString();
    EXPECT_TRUE(Find<QGroupBox>(u"FactKktNumMacPanel"_s)->isHidden());
    EXPECT_FALSE(Find<QLineEdit>(u"LogoFilenameEdit"_s)->isReadOnly());

    const QString firmware = Dir.filePath(u"fw/740RU300.bin"_s);
    Dialogs.FileNames = {firmware};
    Find<QToolButton>(u"FwUpdateFilenameEditBrowse"_s)->click();
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1);
    // With no firmware file chosen yet, the dialog opens in the program's folder and its title
    // names the file expected.
    EXPECT_EQ(Dialogs.FileDialogs[0].Directory, Paths.ProgramDir);
    EXPECT_EQ(Dialogs.FileDialogs[0].Title, u"Файл прошивки 740RU300.bin"_s);
    // Remembered at once, before the window closes.
    EXPECT_EQ(Settings.ReadString(u"Files"_s, u"FwUpdateFilename"_s, {}), firmware);

    Find<QLineEdit>(u"LogoFilenameEdit"_s)->setText(u"/srv/pics/logo.bmp"_s);
    // Closing and building a new form stands in for a restart; both file names must come back from
    // the settings.
    Form->close();
    NewForm();
    EXPECT_EQ(Find<QLineEdit>(u"FwUpdateFilenameEdit"_s)->text(), firmware);
    EXPECT_EQ(Find<QLineEdit>(u"LogoFilenameEdit"_s)->text(), u"/srv/pics/logo.bmp"_s);
    // An empty name is a cancelled dialog: it opens in the folder of the file already typed and
    // leaves the field as it was.
    Dialogs.FileNames = {QString()};
    Find<QToolButton>(u"LogoFilenameEditBrowse"_s)->click();
    EXPECT_EQ(Dialogs.FileDialogs.last().Directory, u"/srv/pics"_s);
    EXPECT_EQ(Find<QLineEdit>(u"LogoFilenameEdit"_s)->text(), u"/srv/pics/logo.bmp"_s);
}

TEST_F(ServicePageTest, FactoryModeShowsTheFactoryPanelAndTheShippedFiles)
{
    // Factory mode is read when the form is built, so it is written first.
    Settings.WriteBool(u"Common"_s, u"FactoryMode"_s, true);
    TMainForm &form = NewForm();
    EXPECT_EQ(form.CurrentPage()->Tag(), ptService);
    for (const QString &hidden : {u"FwUpdatePanel"_s, u"KktNumBox"_s, u"KktMacBox"_s})
        EXPECT_TRUE(Find<QGroupBox>(hidden)->isHidden()) << hidden.toStdString();
    EXPECT_FALSE(Find<QGroupBox>(u"FactKktNumMacPanel"_s)->isHidden());
    // Top to bottom: factory panel, Wi-Fi, logo, clock.
    form.show();
    const auto top = [&](const QString &name) { return Find<QGroupBox>(name)->geometry().top(); };
    EXPECT_LT(top(u"FactKktNumMacPanel"_s), top(u"FwWiFiUpdatePanel"_s));
    EXPECT_LT(top(u"FwWiFiUpdatePanel"_s), top(u"LogoPanel"_s));
    EXPECT_LT(top(u"LogoPanel"_s), top(u"DateTimePanel"_s));

    // In factory mode these fields hold the shipped files from the program's folder, cannot be
    // edited, and have no browse button.
    for (const auto &[field, file] : {std::pair{u"FwWiFiUpdateFilename1Edit"_s, u"8266WFB1.bin"_s},
                                      std::pair{u"FwWiFiUpdateFilename2Edit"_s, u"8266WFB2.bin"_s},
                                      std::pair{u"LogoFilenameEdit"_s, u"ilogo.bmp"_s}}) {
        EXPECT_EQ(Find<QLineEdit>(field)->text(), Paths.ProgramDir + file);
        EXPECT_TRUE(Find<QLineEdit>(field)->isReadOnly());
        EXPECT_TRUE(Find<QToolButton>(field + u"Browse"_s)->isHidden());
    }
    EXPECT_TRUE(Find<QLineEdit>(u"FwUpdateFilenameEdit"_s)->text().isEmpty());
}

TEST_F(ServicePageTest, FactoryNumberDerivesTheMacFromSevenDigits)
{
    Settings.WriteBool(u"Common"_s, u"FactoryMode"_s, true);
    NewForm();
    auto *number = Find<QLineEdit>(u"FactKktNumEdit"_s);
    auto *mac = Find<QLineEdit>(u"FactKktMacEdit"_s);
    number->setText(u"1234567"_s);
    // The last three octets are the number in hexadecimal: 1234567 is 0x12D687, written as
    // 12:D6:87.
    EXPECT_EQ(mac->text(), u"70:B3:D5:12:D6:87"_s);
    // With six digits the MAC field is emptied.
    number->setText(u"123456"_s);
    EXPECT_TRUE(mac->text().isEmpty());
    // Six digits pass the number check, but no MAC is derived from them.
    Find<QPushButton>(u"FactKktNumMacWriteButton"_s)->click();
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не указан MAC адрес"_s});
}

} // namespace
