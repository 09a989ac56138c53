/*
 * Runs firmware, Wi-Fi module and logo uploads from the service page against the emulated
 * register. The fixture rebuilds the form with a waiter that records each requested pause but
 * sleeps only a fiftieth of it. It also shortens the emulator's restart to 150 ms, so a register
 * that goes down after an update is back within the page's waits. Tests prepare local files, type
 * their paths into fields, script dialog answers and click, then check dialog texts, icons, the
 * register's files and version, and the commands and connections the host counted.
 */
#include "support/MainFormFixture.h"

#include "protocol/Json.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "support/StandInLogin.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace Qt::Literals::StringLiterals;

// Pauses shortened fifty-fold but really waited, so the stand-in register
// can go down and come back while the page waits for it.
class TScaledWaiter : public TUiWaiter
{
public:
    // Records the requested length and then really waits a fiftieth of it: a 3000 ms pause takes
    // 60 ms.
    void Pause(int ms) override
    {
        Pauses.append(ms);
        TUiWaiter::Pause(ms / 50);
    }
    // The lengths the page asked for, before scaling, so tests can check which waits were
    // requested.
    QList<int> Pauses;
};

class UploadsTest : public TMainFormTest
{
protected:
    void SetUp() override
    {
        TMainFormTest::SetUp();
        // The emulated register comes back 150 ms after a restart, well within the scaled waits.
        Host.Settings().SetRestartMs(150);
        // The form is rebuilt so the page uses the scaled waiter; ProbeAtStart then makes the
        // first contact with the register.
        Form = std::make_unique<TMainForm>(Settings, Paths, TAppServices{&Dialogs, &Scaled});
        Form->ProbeAtStart();
    }

    QString LocalFile(const QString &name, const QByteArray &data)
    {
        const QString path = Dir.filePath(name);
        // The QFile closes as it goes out of scope, so the data is on disk before the path is
        // used.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    void Type(const QString &field, const QString &text) { Find<QLineEdit>(field)->setText(text); }
    void Click(const QString &button) { Find<QPushButton>(button)->click(); }

    // Returns nullopt when the register has no file at the path, so a missing file is told apart
    // from an empty one.
    std::optional<QByteArray> RegisterFile(const QString &path)
    {
        std::optional<QByteArray> data;
        Host.WithState([&](TRegisterState &s) {
            if (const QByteArray *file = s.Files.Read(path))
                data = *file;
        });
        return data;
    }

    QString Firmware()
    {
        QString version;
        Host.WithState([&](TRegisterState &s) { version = s.Identity.ProgramVer; });
        return version;
    }

    TScaledWaiter Scaled;
};

TEST_F(UploadsTest, FirmwareNamesAndFilesAreCheckedBeforeTheRegisterIsContacted)
{
    const QString wrong = LocalFile(u"740RU301.bin"_s, "image");
    const QString empty = LocalFile(u"740RU300.bin"_s, {});
    // Taken before any click; comparing it afterwards shows whether any check reached the
    // register.
    const int connections = Host.Faults().ConnectionCount();
    const struct
    {
        QString Typed, Text;
    } cases[] = {
        {u"   "_s, u"Не указан файл ПО ККТ"_s},
        {wrong, u"Файл ПО ККТ должен иметь предопределенное имя 740RU300.bin"_s},
        {Dir.filePath(u"none/740RU300.bin"_s), u"Не найден файл\r\n\r\n"_s + Dir.filePath(u"none/740RU300.bin"_s)},
        {empty, u"Файл пуст, загружать нечего\r\n\r\n"_s + empty},
    };
    // Each case fails at a different check: blank name, wrong name, missing file, empty file; the
    // messages are cleared so each click shows only its own.
    for (const auto &c : cases) {
        Dialogs.Messages.clear();
        Type(u"FwUpdateFilenameEdit"_s, c.Typed);
        Click(u"FwUpdateButton"_s);
        EXPECT_EQ(Dialogs.Texts(), QStringList{c.Text}) << c.Typed.toStdString();
    }
    EXPECT_EQ(Host.Faults().ConnectionCount(), connections);
}

TEST_F(UploadsTest, FirmwareIsUploadedAndTheRegisterComesBackWithTheNewVersion)
{
    const QByteArray image(200'000, '\x5A');
    // A name differing only in letter case passes the name check.
    const QString path = LocalFile(u"740ru300.BIN"_s, image);
    const QString before = Firmware();
    // The path is typed wrapped in spaces and quotes; the page strips them and puts the clean path
    // back in the field.
    Type(u"FwUpdateFilenameEdit"_s, u"  \""_s + path + u"\" "_s);
    Dialogs.Answers = {daOk};
    Click(u"FwUpdateButton"_s);
    EXPECT_EQ(Find<QLineEdit>(u"FwUpdateFilenameEdit"_s)->text(), path);
    ASSERT_EQ(Dialogs.Messages.size(), 2) << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(Dialogs.Messages[0].Text, u"Выполнить обновление ПО ККТ из файла\r\n\r\n"_s + path);
    EXPECT_NE(Firmware(), before);
    EXPECT_TRUE(Dialogs.Messages[1].Text.startsWith(u"ПО ККТ успешно обновлено\r\n\r\nВерсия ПО:  "_s + Firmware() +
                                                    u" от "_s));
    EXPECT_EQ(Dialogs.Messages[1].Icon, miInformation);
    // The page asked for a 3000 ms pause while the register restarted.
    EXPECT_TRUE(Scaled.Pauses.contains(3000));
    EXPECT_TRUE(Find<QPushButton>(u"FwUpdateButton"_s)->isEnabled());
    // Panel(3) is the status-bar panel, left empty once the update is over.
    EXPECT_EQ(Panel(3), QString());
}

// The restart request lost before the register acted on it: no error
// comes back, but the version shows the firmware was not changed.
TEST_F(UploadsTest, ARegisterStillOnItsOldVersionIsNoSuccess)
{
    const QString before = Firmware();
    Type(u"FwUpdateFilenameEdit"_s, LocalFile(u"740RU300.bin"_s, QByteArray(1000, '\x5A')));
    // The connection is dropped before the register performs ResetKkt, so it keeps running its old
    // firmware and no error comes back.
    Host.Faults().DropConnection({.Command = u"ResetKkt"_s, .Moment = dmBeforePerforming});
    Dialogs.Answers = {daOk};
    Click(u"FwUpdateButton"_s);
    EXPECT_EQ(Firmware(), before);
    EXPECT_TRUE(Dialogs.Texts().last().startsWith(u"ПО ККТ не обновлено: ККТ по-прежнему работает с прежней версией ПО "_s
                                                  + before + u" от "_s))
        << Dialogs.Texts().join(u'|').toStdString();
    EXPECT_EQ(Dialogs.Messages.last().Icon, miError);
}

TEST_F(UploadsTest, ARegisterThatStaysDownAfterTheFirmwareGetsThePowerCycleMessage)
{
    // A restart of 60 s outlasts every scaled wait, so the register is still down when the page
    // gives up.
    Host.Settings().SetRestartMs(60'000);
    Type(u"FwUpdateFilenameEdit"_s, LocalFile(u"740RU300.bin"_s, QByteArray(1000, '\x01')));
    Dialogs.Answers = {daOk};
    Click(u"FwUpdateButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(),
              u"Не удалось получить ответ от ККТ.\r\n\r\nВыключите и включите питание ККТ и проверьте\r\n"
              u"версию ПО путем чтения общей информации о ККТ."_s);
    // The connected indicator is hidden once the register stops answering.
    EXPECT_FALSE(Find<QLabel>(u"ConnectedImage"_s)->isVisibleTo(Form.get()));
}

TEST_F(UploadsTest, RegisterRefusesFirmwareUnderAnotherName)
{
    // The program never sends one; the register keeps its own guard.
    const QString answer = [&] {
        TQZFRZorv740Protocol client;
        client.Connect(StandInAddress(Host.Address(), Host.Port(), {.Read = 1000, .Constant = 1000}));
        client.OpenSession(StandInLogin());
        QByteArray bytes("image");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        client.WriteFile(u"/ext/bin/firmware.bin"_s, &buffer);
        return QString::number(client.ErrorCode()) + u" "_s + client.ErrorMessage();
    }();
    EXPECT_EQ(answer, u"110 Недопустимое имя файла \"/ext/bin/firmware.bin\""_s);
    // The refused file was not created in the register.
    EXPECT_FALSE(RegisterFile(u"/ext/bin/firmware.bin"_s));
}

TEST_F(UploadsTest, WiFiImagesAreUploadedAndTheModuleReflashed)
{
    QString before;
    Host.WithState([&](TRegisterState &s) { before = s.WiFi.Ver; });
    Type(u"FwWiFiUpdateFilename1Edit"_s, LocalFile(u"8266WFB1.bin"_s, QByteArray(3000, '\x01')));
    // The second image's name is in lower case and is still accepted.
    Type(u"FwWiFiUpdateFilename2Edit"_s, LocalFile(u"8266wfb2.bin"_s, QByteArray(3000, '\x02')));
    Dialogs.Answers = {daOk};
    Click(u"FwWifiUpdateButton"_s);
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Выполнить обновление ПО WiFi модуля ?"_s,
                                            u"ПО WiFi модуля успешно обновлено"_s}));
    QString after;
    Host.WithState([&](TRegisterState &s) { after = s.WiFi.Ver; });
    EXPECT_NE(after, before);
    // The module reflash made the page ask for a 40000 ms pause.
    EXPECT_TRUE(Scaled.Pauses.contains(40'000));
    EXPECT_TRUE(Host.Faults().Commands().contains(u"WiFiProg"_s));
}

TEST_F(UploadsTest, WiFiUpdateIsRefusedWhileTheRegisterIsReachedOverWiFi)
{
    // Setting netcfg.cur to 1 in the register's network config makes the page see the Wi-Fi link
    // as the one in use.
    Host.WithState([](TRegisterState &s) {
        TJsonValue net = *TJson::Parse(*s.Files.Read(u"/base/cfg/net.cfg"_s));
        net["netcfg"]["cur"] = 1;
        s.Files.Write(u"/base/cfg/net.cfg"_s, QByteArray::fromStdString(net.dump()));
    });
    Type(u"FwWiFiUpdateFilename1Edit"_s, LocalFile(u"8266WFB1.bin"_s, "one"));
    Type(u"FwWiFiUpdateFilename2Edit"_s, LocalFile(u"8266WFB2.bin"_s, "two"));
    Dialogs.Answers = {daOk};
    Click(u"FwWifiUpdateButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"WiFi подключение сейчас активно\r\n\r\nОбновление WiFi модуля можно "
                                      u"выполнять только\r\nпри подключении к ККТ по Ethernet или USB/RNDIS"_s);
    // No WriteFile was sent, so the refusal came before any upload.
    EXPECT_FALSE(Host.Faults().Commands().contains(u"WriteFile"_s));
}

TEST_F(UploadsTest, WiFiFieldsAreCheckedInOrder)
{
    Type(u"FwWiFiUpdateFilename1Edit"_s, LocalFile(u"8266WFB1.bin"_s, "one"));
    // The first click fails because the second field is empty; no confirmation is asked, since the
    // field checks come first.
    Click(u"FwWifiUpdateButton"_s);
    Type(u"FwWiFiUpdateFilename2Edit"_s, LocalFile(u"8266WFB3.bin"_s, "two"));
    Click(u"FwWifiUpdateButton"_s);
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Не указан файл 8266WFB2.bin"_s,
                                            u"Файл прошивки должен иметь предопределенное имя 8266WFB2.BIN"_s}));
}

TEST_F(UploadsTest, LogoGoesUnderItsLowerCaseNameAndAnExistingOneIsReplacedOnlyOnYes)
{
    const QByteArray picture("BM-new-picture");
    // The name typed is MyLogo.BMP; the register stores it as mylogo.bmp.
    Type(u"LogoFilenameEdit"_s, LocalFile(u"MyLogo.BMP"_s, picture));
    Click(u"LoadLogoButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Файл логотипа успешно загружен в ККТ"_s});
    EXPECT_EQ(RegisterFile(u"/base/pic/mylogo.bmp"_s), picture);
    // The page lists the picture folder to see whether a file of that name already exists.
    EXPECT_TRUE(Host.Faults().Commands().contains(u"ListFolder"_s));

    // ilogo.bmp is already in the register, so uploading ILOGO.bmp must ask before replacing it;
    // the question quotes the name as typed.
    const std::optional<QByteArray> shipped = RegisterFile(u"/base/pic/ilogo.bmp"_s);
    ASSERT_TRUE(shipped);
    Type(u"LogoFilenameEdit"_s, LocalFile(u"ILOGO.bmp"_s, picture));
    Dialogs.Messages.clear();
    // Answering No leaves the existing picture untouched.
    Dialogs.Answers = {daNo};
    Click(u"LoadLogoButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"В ККТ уже существует файл с именем ILOGO.bmp\r\n\r\nЗаменить ?"_s});
    EXPECT_EQ(RegisterFile(u"/base/pic/ilogo.bmp"_s), shipped);

    // Messages are not cleared here, so only the last text is checked.
    Dialogs.Answers = {daYes};
    Click(u"LoadLogoButton"_s);
    EXPECT_EQ(Dialogs.Texts().last(), u"Файл логотипа успешно загружен в ККТ"_s);
    EXPECT_EQ(RegisterFile(u"/base/pic/ilogo.bmp"_s), picture);
}

TEST_F(UploadsTest, LogoNamesMustBeEightDotThreeBitmaps)
{
    // A nine-character base name fails the 8.3 check; a png fails the extension check.
    Type(u"LogoFilenameEdit"_s, LocalFile(u"logo12345.bmp"_s, "BM"));
    Click(u"LoadLogoButton"_s);
    Type(u"LogoFilenameEdit"_s, LocalFile(u"logo.png"_s, "PNG"));
    Click(u"LoadLogoButton"_s);
    EXPECT_EQ(Dialogs.Texts(), (QStringList{u"Имя файла логотипа должно быть в формате 8.3"_s,
                                            u"Имя файла логотипа должно быть с расширением bmp"_s}));
}

} // namespace
