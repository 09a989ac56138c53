/*
 * Drives the service page's factory-number and MAC panel, and the factory panel shown in factory
 * mode, against the simulated register host. Reads fill the edits and the form's KktNum. Writes
 * are validated locally, confirmed through the answer queue in Dialogs.Answers, sent to the
 * register and compared with what it then reports, with a restart offered or done at the end. The
 * local sys.cfg under the data directory is expected to be gone afterwards, whether the write
 * succeeded or was refused. Identity copies the host's stored number and MAC for these checks.
 */
#include "support/MainFormFixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace Qt::Literals::StringLiterals;

class KktNumMacTest : public TMainFormTest
{
protected:
    void Type(const QString &field, const QString &text) { Find<QLineEdit>(field)->setText(text); }
    void Click(const QString &button) { Find<QPushButton>(button)->click(); }

    TRegisterIdentity Identity()
    {
        TRegisterIdentity identity;
        Host.WithState([&](TRegisterState &s) { identity = s.Identity; });
        return identity;
    }
};

TEST_F(KktNumMacTest, ReadsNumberAndMac)
{
    NewForm();
    Click(u"ServKktNumReadButton"_s);
    Click(u"ServKktMacReadButton"_s);
    // The host starts with this number and MAC. Later tests rely on them as the values a refused
    // write leaves unchanged.
    EXPECT_EQ(Find<QLineEdit>(u"ServKktNumEdit"_s)->text(), u"07400012345678"_s);
    EXPECT_EQ(Find<QLineEdit>(u"ServKktMacEdit"_s)->text(), u"70:B3:D5:1B:71:4E"_s);
    EXPECT_EQ(Form->KktNum(), u"07400012345678"_s);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());

    Host.Faults().RefuseCommand(u"GetCommonInfo"_s, 300, u"Ошибка чтения"_s);
    Click(u"ServKktNumReadButton"_s);
    // A failed read clears the edit instead of leaving the earlier value.
    EXPECT_TRUE(Find<QLineEdit>(u"ServKktNumEdit"_s)->text().isEmpty());
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Ошибка связи с ККТ\r\n\r\n(300) Ошибка чтения"_s});
}

TEST_F(KktNumMacTest, NumberWriteWarnsInFiscalModeKeepsTheMacAndIsVerified)
{
    NewForm();
    // Surrounding spaces are trimmed before the number is written.
    Type(u"ServKktNumEdit"_s, u" 123456 "_s);
    // Yes goes to the fiscal-mode warning and No to the restart offer, so no ResetKkt follows.
    Dialogs.Answers = {daYes, daNo};
    Click(u"ServKktNumWriteButton"_s);
    ASSERT_EQ(Dialogs.Messages.size(), 2) << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(Dialogs.Messages[0].Caption, u"Внимание!"_s);
    EXPECT_EQ(Dialogs.Messages[0].Text, u"На ККТ уже выполнена регистрация. ФН в фискальном режиме.\r\n\r\n"
                                        u"Записать заводской номер в ККТ?"_s);
    EXPECT_EQ(Dialogs.Messages[1].Text, u"Заводской номер успешно записан.\r\n\r\nДля вступления изменений в силу "
                                        u"необходимо перестартовать ККТ.\r\n\r\nСделать это сейчас?"_s);
    EXPECT_EQ(Identity().KktNum, u"123456"_s);
    // Writing the number keeps the MAC the register already had.
    EXPECT_EQ(Identity().Mac, u"70:B3:D5:1B:71:4E"_s);
    EXPECT_EQ(Form->KktNum(), u"123456"_s);
    // A 1000 ms pause is recorded even though the restart was declined.
    EXPECT_TRUE(Waiter.Pauses.contains(1000));
    EXPECT_FALSE(Host.Faults().Commands().contains(u"ResetKkt"_s));
    EXPECT_FALSE(QFile::exists(Paths.DataDir + u"sys.cfg"_s));
}

TEST_F(KktNumMacTest, ASignedNumberIsRefusedBeforeAnythingIsSentAndTheLabelTellsTheSameRange)
{
    NewForm();
    Host.Faults().ClearTraffic();
    const auto labels = Find<QWidget>(u"KktNumBox"_s)->findChildren<QLabel *>();
    // The label in KktNumBox is expected to state the same 6 to 14 digit range that the refusal
    // message uses.
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [](QLabel *label) { return label->text() == u"от 6 до 14 цифровых символов"_s; }));
    for (const QString &number : {u"-123456"_s, u"+1234567"_s}) {
        Type(u"ServKktNumEdit"_s, number);
        Click(u"ServKktNumWriteButton"_s);
        EXPECT_EQ(Dialogs.Texts(), QStringList{u"Заводской номер ККТ должен содержать от 6 до 14 цифровых символов"_s});
        Dialogs.Messages.clear();
    }
    // A sign is refused by the local check, so no request at all reaches the host.
    EXPECT_EQ(Host.Faults().RequestCount(), 0);
    EXPECT_EQ(Identity().KktNum, u"07400012345678"_s);
}

TEST_F(KktNumMacTest, NumberWriteWithoutAnyMacDerivesOneAndRestartsOnYes)
{
    // With both MACs cleared, one must be derived from the number. With the drive in fnsReady
    // there is no fiscal-mode warning, so the first box is a plain confirmation.
    Host.WithState([](TRegisterState &s) {
        s.Identity.Mac.clear();
        s.WiFi.Mac.clear();
        s.FiscalDrive.State = fnsReady;
    });
    NewForm();
    Type(u"ServKktNumEdit"_s, u"1234567"_s);
    Dialogs.Answers = {daYes, daYes};
    Click(u"ServKktNumWriteButton"_s);
    EXPECT_EQ(Dialogs.Messages.value(0).Caption, u"Подтверждение"_s);
    // This is the same MAC that TKktNumMac::FactoryMac gives for 1234567.
    EXPECT_EQ(Identity().Mac, u"70:B3:D5:12:D6:87"_s);
    EXPECT_EQ(Host.Faults().Commands().last(), u"ResetKkt"_s);
}

TEST_F(KktNumMacTest, ARejectedFileIsReportedAndNothingChanges)
{
    NewForm();
    Host.Faults().RefuseCommand(u"WriteFile"_s, 107, u"Файл sys.cfg отклонен: неверная контрольная сумма"_s);
    Type(u"ServKktMacEdit"_s, u"70:B3:D5:00:00:01"_s);
    Dialogs.Answers = {daYes};
    Click(u"ServKktMacWriteButton"_s);
    // The refusal's code and text are shown, and the register keeps its old MAC.
    EXPECT_EQ(Dialogs.Texts().last(), u"Ошибка связи с ККТ\r\n\r\n(107) Файл sys.cfg отклонен: неверная контрольная сумма"_s);
    EXPECT_EQ(Identity().Mac, u"70:B3:D5:1B:71:4E"_s);
    EXPECT_FALSE(QFile::exists(Paths.DataDir + u"sys.cfg"_s));
}

TEST_F(KktNumMacTest, MacWriteIsComparedExactlyAndNeedsAFactoryNumber)
{
    NewForm();
    Type(u"ServKktMacEdit"_s, u"70:b3:d5:00:00:0a"_s);
    Dialogs.Answers = {daYes};
    // The read-back MAC is compared with the typed text character for character. The write is
    // therefore reported as failed even though the register holds the value.
    Click(u"ServKktMacWriteButton"_s);
    // The register took it but reports it in capitals.
    EXPECT_EQ(Dialogs.Texts().last(), u"Не удалось записать MAC адрес в ККТ"_s);
    EXPECT_EQ(Identity().Mac, u"70:B3:D5:00:00:0A"_s);

    Type(u"ServKktMacEdit"_s, u"70:B3:D5:00:00:0B"_s);
    Dialogs.Answers = {daYes, daNo};
    Click(u"ServKktMacWriteButton"_s);
    EXPECT_TRUE(Dialogs.Texts().last().startsWith(u"MAC адрес успешно записан."_s));
    EXPECT_EQ(Identity().Mac, u"70:B3:D5:00:00:0B"_s);

    Host.WithState([](TRegisterState &s) { s.Identity.KktNum.clear(); });
    Dialogs.Answers = {daYes};
    Host.Faults().ClearTraffic();
    // The MAC edit still holds the valid address from the previous step. Only the missing factory
    // number stops the write, before any WriteFile.
    Click(u"ServKktMacWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(),
              u"В ККТ нет заводского номера. Сначала необходимо запрограммировать заводской номер."_s);
    EXPECT_FALSE(Host.Faults().Commands().contains(u"WriteFile"_s));

    Type(u"ServKktMacEdit"_s, u"70:B3:D5"_s);
    // The factory number is still missing, yet the MAC error is shown, so the MAC is checked
    // first.
    Click(u"ServKktMacWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Указан некорректный MAC адрес"_s);
}

TEST_F(KktNumMacTest, FactoryPanelWritesBothAndRestartsTheRegister)
{
    Settings.WriteBool(u"Common"_s, u"FactoryMode"_s, true);
    NewForm();
    Type(u"FactKktNumEdit"_s, u"07400099999999"_s);
    // The factory MAC edit comes filled by the form, and the register is expected to store exactly
    // that value.
    const QString mac = Find<QLineEdit>(u"FactKktMacEdit"_s)->text();
    Dialogs.Answers = {daYes};
    Click(u"FactKktNumMacWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Записать в ККТ зав. номер и MAC адрес ?"_s,
                                            u"Заводской номер и MAC адрес успешно записаны"_s}));
    EXPECT_EQ(Identity().KktNum, u"07400099999999"_s);
    EXPECT_EQ(Identity().Mac, mac);
    EXPECT_EQ(Host.Faults().Commands().last(), u"ResetKkt"_s);
    // The restart after a factory write is followed by a 5000 ms pause.
    EXPECT_TRUE(Waiter.Pauses.contains(5000));
}

} // namespace
