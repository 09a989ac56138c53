// The servers, receipt-parameters, protocols and options pages against the
// stand-in register: read, edit, defaults, write, checks and the restart.
#include "ConfigFixture.h"

#include "shell/ui/PageFrame.h"

namespace {

using namespace Qt::Literals::StringLiterals;

using TConfigPagesTest = TConfigPageTest;

// Checks the lock that covers four pages at once. Before any read, the fields refuse input and the
// combos show no choice. The read button is the only one that works, because reading is what fills
// a page and unlocks it. ResetPage on each page must bring back exactly that locked state.
TEST_F(TConfigPagesTest, PagesAreLockedUntilReadAndAgainAfterAnotherRegisterBecomesCurrent)
{
    auto *url = Find<QLineEdit>(u"ParamOfdUrlEdit"_s);
    auto *mode = Find<QComboBox>(u"ParamCheckModeCombo"_s);
    auto *zone = Find<QComboBox>(u"ParamOptionsTimeZoneCombo"_s);
    auto *tcp = Find<QCheckBox>(u"ParamTcpEnabledCB"_s);
    // These buttons belong to four different pages. Each must follow the same lock as the fields,
    // so one list is checked at each stage.
    const QStringList lockedButtons{u"ParamOfdWriteButton"_s, u"ParamOfdDefaultButton"_s, u"CheckConnectOkpButton"_s,
                                    u"ParamHeadersWriteButton"_s, u"ParamOptionsDefaultButton"_s,
                                    u"ParamProtWriteButton"_s};
    EXPECT_TRUE(url->isReadOnly());
    EXPECT_FALSE(mode->isEnabled());
    // An index of -1 means the zone combo has no choice at all until a read fills it.
    EXPECT_EQ(zone->currentIndex(), -1);
    EXPECT_FALSE(tcp->isEnabled());
    for (const QString &name : lockedButtons)
        EXPECT_FALSE(Find<QPushButton>(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(Find<QPushButton>(u"ParamOfdReadButton"_s)->isEnabled());

    // Reading the four pages one after another fills each from the register and unlocks it.
    for (const QString &read : {u"ParamOfdReadButton"_s, u"ParamHeadersReadButton"_s, u"ParamOptionsReadButton"_s,
                                u"ParamProtReadButton"_s})
        Click(read);
    // Any message at this point means one of the reads failed. The joined texts show which one.
    EXPECT_TRUE(Dialogs.Messages.isEmpty()) << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_FALSE(url->isReadOnly());
    EXPECT_EQ(url->text(), u"ofd.zorv-test.ru"_s);
    EXPECT_EQ(mode->currentText(), u"Все данные"_s);
    EXPECT_EQ(zone->currentText(), u"2-я часовая зона (МСК, UTC+3)"_s);
    EXPECT_TRUE(tcp->isEnabled());
    for (const QString &name : lockedButtons)
        EXPECT_TRUE(Find<QPushButton>(name)->isEnabled()) << name.toStdString();
    // The register number comes from the reads, not from the form's construction.
    EXPECT_EQ(Form->KktNum(), u"07400012345678"_s);

    // ResetPage is called on every page tag. Each page must then drop back to the locked, unchosen
    // state independently of the others.
    for (int tag : {ptParamsOfd, ptParamsHeaders, ptParamsOptions, ptParamsProt})
        Form->Page(tag)->ResetPage();
    EXPECT_TRUE(url->isReadOnly());
    // The mode combo lost the choice it showed after the read, not merely its enabled state.
    EXPECT_EQ(mode->currentIndex(), -1);
    EXPECT_FALSE(zone->isEnabled());
    for (const QString &name : lockedButtons)
        EXPECT_FALSE(Find<QPushButton>(name)->isEnabled()) << name.toStdString();
}

// Answers are consumed in order: daOk confirms the write and daNo declines the restart. The URL
// typed with spaces comes back trimmed in the field itself, so the page puts the trimmed value
// back after writing. retryCount has no field on the page, yet it still holds 3 in the file
// written.
TEST_F(TConfigPagesTest, ServersReadEditWriteAndReadBackKeepingUnknownMembers)
{
    Click(u"ParamOfdReadButton"_s);
    Find<QLineEdit>(u"ParamOkpUrlEdit"_s)->setText(u"  okp.other.ru  "_s);
    Find<QSpinBox>(u"ParamOismPortSpin"_s)->setValue(21400);
    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamOfdWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList({u"Записать в ККТ параметры серверов ?"_s,
                                            u"Параметры серверов успешно записаны.\r\n\r\nДля вступления изменений в "
                                            u"силу необходимо перестартовать ККТ.\r\n\r\nСделать это сейчас?"_s}));
    EXPECT_EQ(Dialogs.Messages[1].Icon, miInformation);
    EXPECT_EQ(Find<QLineEdit>(u"ParamOkpUrlEdit"_s)->text(), u"okp.other.ru"_s);
    const TConfigOFDParams written = RegisterConfig(csOFD).OFD;
    EXPECT_EQ(written.OkpUrl, u"okp.other.ru"_s);
    EXPECT_EQ(written.OismPort, 21400);
    EXPECT_EQ(written.OfdUrl, u"ofd.zorv-test.ru"_s);
    EXPECT_EQ(RegisterJson(csOFD)["ofd"]["retryCount"], 3);

    // The field is cleared before re-reading. Its new text can then only have come from the
    // register.
    Find<QLineEdit>(u"ParamOkpUrlEdit"_s)->clear();
    Click(u"ParamOfdReadButton"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ParamOkpUrlEdit"_s)->text(), u"okp.other.ru"_s);
}

// The first defaults question is answered daNo and must leave the read values alone. In the second
// round, daYes takes the defaults and daOk passes the empty-URL warning. daNo then declines the
// restart.
TEST_F(TConfigPagesTest, ServersDefaultsThenWriteWarnsAboutTheOfdUrlAndWritesTheDefaults)
{
    Click(u"ParamOfdReadButton"_s);
    Dialogs.Answers = {daNo};
    Click(u"ParamOfdDefaultButton"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ParamOfdUrlEdit"_s)->text(), u"ofd.zorv-test.ru"_s);

    Dialogs.Answers = {daYes, daOk, daNo};
    Click(u"ParamOfdDefaultButton"_s);
    Click(u"ParamOfdWriteButton"_s);
    // Message 0 is the declined defaults question. Messages 1 and 2 are the accepted one and the
    // warning that the defaults' empty OFD URL raises before writing.
    EXPECT_EQ(Dialogs.Texts().mid(1, 2),
              QStringList({u"Установить по умолчанию параметры серверов?"_s,
                           u"Не указан URL сервера ОФД\r\n\r\nВсе равно записать?"_s}));
    // The defaults give each of the three servers an empty URL, port 0 and 12.
    EXPECT_EQ(RegisterConfig(csOFD).OFD, (TConfigOFDParams{{}, 0, 12, {}, 0, 12, {}, 0, 12}));
}

TEST_F(TConfigPagesTest, CancelledConfirmationWritesNothing)
{
    Click(u"ParamOfdReadButton"_s);
    Find<QLineEdit>(u"ParamOfdUrlEdit"_s)->setText(u"other"_s);
    // daCancel on the write confirmation must leave the register's URL as it was.
    Dialogs.Answers = {daCancel};
    Click(u"ParamOfdWriteButton"_s);
    EXPECT_EQ(RegisterConfig(csOFD).OFD.OfdUrl, u"ofd.zorv-test.ru"_s);
}

TEST_F(TConfigPagesTest, ConnectionCheckThroughTheRegister)
{
    Click(u"ParamOfdReadButton"_s);
    // The request count taken here shows whether the refused check below reached the register at
    // all.
    const int before = Host.Faults().RequestCount();
    Find<QLineEdit>(u"ParamOfdUrlEdit"_s)->clear();
    // An empty URL is refused on the page, so the count must not move.
    Click(u"CheckConnectOfdButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не указан URL ОФД"_s});
    EXPECT_EQ(Host.Faults().RequestCount(), before);

    // Messages are cleared between checks so that each check's texts are compared alone.
    Dialogs.Messages.clear();
    Click(u"CheckConnectOismButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Связь установлена"_s});
    EXPECT_EQ(Host.Faults().LastRequest()["url"], "oism.zorv-test.ru");
    // The check goes through the register with the URL from the page, and asks it to close the
    // session afterwards.
    EXPECT_EQ(Host.Faults().LastRequest()["closeSession"], true);

    Dialogs.Messages.clear();
    Find<QSpinBox>(u"ParamOkpPortSpin"_s)->setValue(1);
    // Port 1 makes the register report code 120. The message carries host and port and shows an
    // error icon.
    Click(u"CheckConnectOkpButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"(120) Нет связи с сервером okp.zorv-test.ru:1"_s);
    EXPECT_EQ(Dialogs.Messages[0].Icon, miError);
}

// The wait for the check's answer is the page's timeout on top of the usual
// one; a register that takes longer counts as no answer at all.
TEST_F(TConfigPagesTest, ConnectionCheckWithoutAnAnswerFromTheRegister)
{
    // A one-unit connection timeout is written first. NewForm then builds a form after that
    // setting exists.
    Settings.Write(SettingKeys::ConnectionTimeout, 1);
    NewForm();
    Click(u"ParamOfdReadButton"_s);
    // A page timeout of 0 leaves only the usual timeout for the wait, which the 1500 ms delay
    // exceeds.
    Find<QSpinBox>(u"ParamOfdTimeoutSpin"_s)->setValue(0);
    Host.Faults().SetAnswerDelayMs(1500);
    Click(u"CheckConnectOfdButton"_s);
    // Faults are reset before the assertions so the delay stops slowing the register's answers for
    // the rest of the test.
    Host.Faults().Reset();
    ASSERT_EQ(Dialogs.Messages.size(), 1);
    // No answer is reported as code -1 after the usual connection-error prefix.
    EXPECT_TRUE(Dialogs.Messages[0].Text.startsWith(u"Ошибка связи с ККТ\r\n\r\n(-1) "_s))
        << Dialogs.Messages[0].Text.toStdString();
}

// The receipt page writes two sections. The header texts go to the headers section, while the QR
// size and print mode live in the options section.
TEST_F(TConfigPagesTest, ReceiptParametersWriteTwoSectionsKeepingTheRegistersOtherOptions)
{
    Click(u"ParamHeadersReadButton"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ParamCheckHeaderEdit"_s)->text(), u"#P/base/pic/ilogo.bmp#"_s);
    EXPECT_EQ(Find<QSpinBox>(u"ParamCheckItogFontNumSpin"_s)->value(), 6);
    Find<QLineEdit>(u"ParamCheckBottomEdit"_s)->setText(u"#F8#Ждём вас снова"_s);
    Find<QSpinBox>(u"ParamCheckQRCodeSizeSpin"_s)->setValue(7);
    Find<QComboBox>(u"ParamCheckModeCombo"_s)->setCurrentIndex(0);
    // Changed on the register after the page was read: kept.
    ChangeRegisterFile(csOptions, [](TJsonValue &json) {
        // Elements 4 and 5 are changed on the register after the page read them. They reappear
        // below as PaperWidth 1 and PaperCutMode 0, so the options section is read again just
        // before writing and only this page's options are replaced.
        json["options"]["opt"][4] = 1;
        json["options"]["opt"][5] = 0;
    });
    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamHeadersWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts()[0], u"Записать в ККТ параметры чека ?"_s);
    EXPECT_EQ(RegisterConfig(csHeaders).Headers.Tile, u"#F8#Ждём вас снова"_s);
    // printLogo has no field on the page but stays true in the file.
    EXPECT_EQ(RegisterJson(csHeaders)["headers"]["printLogo"], true);
    const TConfigOptions options = RegisterConfig(csOptions).Options;
    EXPECT_EQ(options.QRCodeSize, 7);
    EXPECT_EQ(options.PrintCheckMode, 0);
    EXPECT_EQ(options.PaperWidth, 1);
    EXPECT_EQ(options.PaperCutMode, 0);
    // The write keeps the element count at 24.
    EXPECT_EQ(RegisterJson(csOptions)["options"]["opt"].size(), 24u);
}

// An emptied header raises a warning that asks whether to write anyway. daCancel stops the write
// there.
TEST_F(TConfigPagesTest, ReceiptParametersDefaultsAndTheEmptyTextWarnings)
{
    Click(u"ParamHeadersReadButton"_s);
    Find<QLineEdit>(u"ParamCheckHeaderEdit"_s)->clear();
    Dialogs.Answers = {daCancel};
    Click(u"ParamHeadersWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Не указан текст заголовка чека\r\n\r\nВсе равно записать?"_s);

    // daYes accepts the defaults question, and every field then shows its default.
    Dialogs.Answers = {daYes};
    Click(u"ParamHeadersDefaultButton"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ParamCheckHeaderEdit"_s)->text(), u"#P/base/pic/ilogo.bmp#"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ParamCheckBottomEdit"_s)->text(), u"#F8#    Спасибо за покупку!"_s);
    EXPECT_EQ(Find<QComboBox>(u"ParamCheckModeCombo"_s)->currentText(), u"Все данные"_s);
    EXPECT_EQ(Find<QSpinBox>(u"ParamCheckQRCodeSizeSpin"_s)->value(), 5);
}

TEST_F(TConfigPagesTest, OptionsReadDefaultsWriteAndTheTimeZone)
{
    // Element 21 is set to 12 before the read. The zone combo ends up with no choice, so the page
    // shows nothing for a value it does not list.
    ChangeRegisterFile(csOptions, [](TJsonValue &json) { json["options"]["opt"][21] = 12; });
    Click(u"ParamOptionsReadButton"_s);
    auto *zone = Find<QComboBox>(u"ParamOptionsTimeZoneCombo"_s);
    EXPECT_EQ(zone->currentIndex(), -1);
    Click(u"ParamOptionsWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не указана часовая зона"_s});
    // Focus moves to the combo, unless the form is not shown, since a hidden widget cannot take
    // focus.
    EXPECT_TRUE(zone->hasFocus() || !Form->isVisible());

    // Index 10 is written as 11, so the stored zone is the combo index plus one.
    zone->setCurrentIndex(10);
    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamOptionsWriteButton"_s);
    // Message 0 is the earlier zone refusal, which makes the write confirmation message 1.
    EXPECT_EQ(Dialogs.Texts()[1], u"Записать опции в ККТ?"_s);
    EXPECT_EQ(RegisterConfig(csOptions).Options.TimeZone, 11);

    // Another page's options and the unknown elements stay.
    ChangeRegisterFile(csOptions, [](TJsonValue &json) { json["options"]["opt"][2] = 8; });
    // daYes takes the defaults, daOk confirms the write and daNo declines the restart.
    Dialogs.Answers = {daYes, daOk, daNo};
    Click(u"ParamOptionsDefaultButton"_s);
    Click(u"ParamOptionsWriteButton"_s);
    const TConfigOptions o = RegisterConfig(csOptions).Options;
    EXPECT_EQ(std::vector<int>({o.PrintBrightness, o.SysFontNum, o.ExtFontNum, o.PaperWidth, o.PaperCutMode,
                                o.StepCountBeforeCut, o.MoneyBoxOpeningControl, o.MoneyBoxPulseDuration,
                                o.MoneyBoxPauseDuration, o.MoneyBoxRepeatCount, o.CashMode, o.FNBaudRate, o.TimeZone}),
              std::vector<int>({5, 5, 2, 0, 1, 200, 1, 200, 0, 1, 0, 0, 2}));
    // Element 2 was set to 8 on the register and shows up as QRCodeSize. It belongs to the receipt
    // page, so this page's defaults leave it alone.
    EXPECT_EQ(o.QRCodeSize, 8);
    // Element 23 has no field on any page and still holds 15. optCount stays 24.
    EXPECT_EQ(RegisterJson(csOptions)["options"]["opt"][23], 15);
    EXPECT_EQ(RegisterJson(csOptions)["options"]["optCount"], 24);
}

// The options write first reads the file again. That read is refused here with code 105.
TEST_F(TConfigPagesTest, FailedPreliminaryReadWritesNothing)
{
    Click(u"ParamOptionsReadButton"_s);
    Find<QSpinBox>(u"ParamOptionsPrintBrightnessSpin"_s)->setValue(9);
    Host.Faults().RefuseCommand(u"ReadFile"_s, 105, u"Файл не найден"_s);
    Dialogs.Answers = {daOk};
    Click(u"ParamOptionsWriteButton"_s);
    Host.Faults().Reset();
    // Since the preliminary read failed, no write request is sent. The register keeps brightness
    // 5, while the field keeps the user's 9 so the edit is not lost.
    EXPECT_EQ(WriteFileRequests(), 0);
    EXPECT_EQ(Dialogs.Texts().last(), u"Ошибка связи с ККТ\r\n\r\n(105) Файл не найден"_s);
    EXPECT_EQ(RegisterConfig(csOptions).Options.PrintBrightness, 5);
    EXPECT_EQ(Find<QSpinBox>(u"ParamOptionsPrintBrightnessSpin"_s)->value(), 9);
}

TEST_F(TConfigPagesTest, FailedReadLeavesThePageAsItWas)
{
    // A refused read shows the error and leaves the protocols page locked with its write button
    // off.
    Host.Faults().RefuseCommand(u"ReadFile"_s, 105, u"Файл не найден"_s);
    Click(u"ParamProtReadButton"_s);
    Host.Faults().Reset();
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Ошибка связи с ККТ\r\n\r\n(105) Файл не найден"_s});
    EXPECT_TRUE(Find<QSpinBox>(u"ParamTcpPortSpin"_s)->isReadOnly());
    EXPECT_FALSE(Find<QPushButton>(u"ParamProtWriteButton"_s)->isEnabled());
}

// No answers are queued. Each refusal here must therefore come before any confirmation, and the
// message list holds only the refusal.
TEST_F(TConfigPagesTest, ProtocolRefusalsComeBeforeAnyConfirmation)
{
    Click(u"ParamProtReadButton"_s);
    EXPECT_EQ(Find<QSpinBox>(u"ParamTcpPortSpin"_s)->value(), 49152);
    Find<QCheckBox>(u"ParamHttpEnabledCB"_s)->setChecked(true);
    Find<QSpinBox>(u"ParamHttpPortSpin"_s)->setValue(0);
    // An enabled protocol with port 0 is refused by name.
    Click(u"ParamProtWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Не указан порт для протокола \"HTTP\""_s});

    Find<QCheckBox>(u"ParamHttpEnabledCB"_s)->setChecked(false);
    // A password of spaces counts as empty. The field is trimmed to nothing, and no write request
    // is sent.
    Find<QLineEdit>(u"ParamConnPassEdit"_s)->setText(u"   "_s);
    Click(u"ParamProtWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Не указан пароль на связь"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ParamConnPassEdit"_s)->text(), QString());
    EXPECT_EQ(WriteFileRequests(), 0);
}

// The register takes the new connection password at its restart; the
// program's own entry still has the old one until the user edits it, so the
// next operation cannot open a session.
TEST_F(TConfigPagesTest, NewConnectionPasswordTakesEffectAfterTheRestartAndLocksTheOldEntryOut)
{
    // The password read from the register shows masked. A new one is entered with spaces around
    // it, and it is stored trimmed.
    Click(u"ParamProtReadButton"_s);
    auto *password = Find<QLineEdit>(u"ParamConnPassEdit"_s);
    EXPECT_EQ(password->text(), u"Talvoni"_s);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    password->setText(u" Новый "_s);
    // daOk confirms the write and daYes accepts the restart. The last pause of 3000 ms is the wait
    // that follows.
    Dialogs.Answers = {daOk, daYes};
    Click(u"ParamProtWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts()[0], u"Записать в ККТ параметры протоколов ?"_s);
    EXPECT_TRUE(Dialogs.Texts()[1].startsWith(u"Параметры сетевых протоколов успешно записаны."_s));
    EXPECT_EQ(Waiter.Pauses.last(), 3000);
    // Two messages only, so no error follows the restart.
    EXPECT_EQ(Dialogs.Messages.size(), 2) << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(RegisterJson(csServers)["servers"]["password"], "Новый");
    // maxClients has no field on the page and keeps its value.
    EXPECT_EQ(RegisterJson(csServers)["servers"]["maxClients"], 4);
    EXPECT_TRUE(CanLogIn(u"admin"_s, u"30"_s, u"Новый"_s));
    // After the restart, only the new password opens a session. The old one no longer does.
    EXPECT_FALSE(CanLogIn(u"admin"_s, u"30"_s));

    Dialogs.Messages.clear();
    // The program's own entry still holds the old password, so the next read fails with code 22.
    Click(u"ParamProtReadButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Ошибка связи с ККТ\r\n\r\n(22) Неверный пароль подключения"_s});
}

// The pressed and released signals are emitted directly. Holding the button shows the text, and
// releasing it masks the text again.
TEST_F(TConfigPagesTest, HeldButtonShowsThePasswordAndReleaseMasksItWithThePlatformsCharacter)
{
    auto *password = Find<QLineEdit>(u"ParamConnPassEdit"_s);
    auto *show = Find<QAbstractButton>(u"ShowConnPassButton"_s);
    EXPECT_EQ(show->toolTip(), u"Показать пароль"_s);
    show->pressed();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    show->released();
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // An empty style sheet leaves the mask character to the platform's style.
    EXPECT_TRUE(password->styleSheet().isEmpty()) << "one mask everywhere: the style's";
}

} // namespace
