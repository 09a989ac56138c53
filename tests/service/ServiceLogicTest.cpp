/*
 * Unit tests for service logic that needs no form or register. They cover the order of the
 * close-drive refusal rules, the checks and derivation for the factory number and MAC, the path
 * and file helpers for uploads, and the building of sys.cfg. The upload and sys.cfg tests work
 * inside a QTemporaryDir, so the files they make go away with it.
 */
#include "common/WholeFile.h"
#include "service/FnServiceChecks.h"
#include "service/KktNumMac.h"
#include "service/SysCfgCheck.h"
#include "service/SysCfgFile.h"
#include "service/UploadFiles.h"
#include "support/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace Qt::Literals::StringLiterals;

// A default status moved to fiscal mode, the drive state the close rules let through. Each test
// adds one condition on top of it.
TStatusInfo FiscalModeStatus()
{
    TStatusInfo status;
    status.FNInfo.Status = fsFiscalMode;
    return status;
}

TEST(FnServiceChecksTest, CloseRulesApplyInOrderAndTheFirstFailingOneWins)
{
    TStatusInfo postFiscal = FiscalModeStatus();
    postFiscal.FNInfo.Status = fsPostFiscalMode;
    postFiscal.ShiftInfo.IsOpen = true; // the state is judged first
    // Empty name and INN keep the cashier checks out of play, as the next test shows.
    TFnServiceChecks::TRefusal refusal = TFnServiceChecks::CloseFnRefusal(postFiscal, {}, {});
    EXPECT_TRUE(refusal.Text.endsWith(u"Текущее состояние ФН:  \r\n\r\nПостфискальный режим (идет передача ФД в ОФД)"_s));

    TStatusInfo open = FiscalModeStatus();
    open.ShiftInfo.IsOpen = true;
    open.FNInfo.UnsignedDocs_Qty = 3;
    // An open shift wins over three unsent documents, so the shift rule runs before the document
    // count.
    EXPECT_EQ(TFnServiceChecks::CloseFnRefusal(open, {}, {}).Text,
              u"На ККТ открыта кассовая смена. Необходимо закрыть смену."_s);

    TStatusInfo unsent = FiscalModeStatus();
    unsent.FNInfo.UnsignedDocs_Qty = 3;
    EXPECT_TRUE(TFnServiceChecks::CloseFnRefusal(unsent, {}, {}).Text.endsWith(u"документов: 3"_s));

    TStatusInfo notifications = FiscalModeStatus();
    notifications.FNInfo.UnsignedNotifications_Qty = 2;
    // Unsent notifications alone also refuse the close, with their count at the end of the text.
    EXPECT_TRUE(TFnServiceChecks::CloseFnRefusal(notifications, {}, {}).Text.endsWith(u"уведомлений: 2"_s));
}

TEST(FnServiceChecksTest, CashierFieldsPointToTheFieldConcerned)
{
    const struct
    {
        QString Name, Inn, Text;
        TFnServiceChecks::TField Field;
    } cases[] = {
        {{}, {}, {}, TFnServiceChecks::fNone},
        {u"Иванов"_s, u"7701234560"_s, {}, TFnServiceChecks::fNone},
        {u"Иванов"_s, {}, u"Не указан ИНН кассира"_s, TFnServiceChecks::fCashierInn},
        {u"Иванов"_s, u"7701234561"_s, u"Указан некорректный ИНН кассира"_s, TFnServiceChecks::fCashierInn},
        {{}, u"7701234560"_s, u"Не указано имя кассира"_s, TFnServiceChecks::fCashierName},
    };
    // Both cashier fields empty passes, and so does a name with a valid INN. One field given
    // without the other points Field at the missing one. A bad INN points at the INN field.
    for (const auto &c : cases) {
        const TFnServiceChecks::TRefusal refusal = TFnServiceChecks::CloseFnRefusal(FiscalModeStatus(), c.Name, c.Inn);
        EXPECT_EQ(refusal.Text, c.Text) << c.Name.toStdString() << "/" << c.Inn.toStdString();
        EXPECT_EQ(refusal.Field, c.Field);
    }
}

TEST(KktNumMacTest, NumberAndMacChecks)
{
    EXPECT_EQ(TKktNumMac::KktNumError({}), u"Не указан заводской номер ККТ"_s);
    // Too short (5 digits), too long (15), a letter, a sign, a space and digits of a non-Latin
    // script are all refused with the same range message.
    for (const QString &bad : {u"12345"_s, u"123456789012345"_s, u"12345a7"_s, u"-123456"_s, u"+1234567"_s,
                               u"12 3456"_s, u"١٢٣٤٥٦٧"_s})
        EXPECT_EQ(TKktNumMac::KktNumError(bad), u"Заводской номер ККТ должен содержать от 6 до 14 цифровых символов"_s)
            << bad.toStdString();
    EXPECT_TRUE(TKktNumMac::KktNumError(u"123456"_s).isEmpty()); // six digits pass
    EXPECT_EQ(TKktNumMac::MacError({}), u"Не указан MAC адрес"_s);
    EXPECT_EQ(TKktNumMac::MacError(u"70:B3:D5:12:D6"_s), u"Указан некорректный MAC адрес"_s);
    EXPECT_TRUE(TKktNumMac::MacError(u"70:B3:D5:12:D6:87"_s).isEmpty());
}

TEST(KktNumMacTest, FactoryMacIsDerivedFromSevenDigitsOn)
{
    // Seven digits yield a MAC, while six digits, a letter or a sign give an empty string.
    EXPECT_EQ(TKktNumMac::FactoryMac(u"1234567"_s), u"70:B3:D5:12:D6:87"_s);
    EXPECT_EQ(TKktNumMac::FactoryMac(u"123456"_s), QString());
    EXPECT_EQ(TKktNumMac::FactoryMac(u"12345x7"_s), QString());
    EXPECT_EQ(TKktNumMac::FactoryMac(u"-1234567"_s), QString());
}

TEST(KktNumMacTest, NumberWriteKeepsTheRegistersMacOrDerivesOne)
{
    TCommonInfo info;
    info.Mac = u"70:B3:D5:00:00:01"_s;
    info.WiFi_mac = u"70:B3:D5:00:00:02"_s;
    // The register's Mac is preferred, then its WiFi_mac, and only then a MAC derived from the
    // number.
    EXPECT_EQ(TKktNumMac::MacForNumberWrite(info, u"1234567"_s), info.Mac);
    info.Mac.clear();
    EXPECT_EQ(TKktNumMac::MacForNumberWrite(info, u"1234567"_s), u"70:B3:D5:00:00:02"_s);
    info.WiFi_mac.clear();
    EXPECT_EQ(TKktNumMac::MacForNumberWrite(info, u"1234567"_s), u"70:B3:D5:12:D6:87"_s);
    // Fiscal mode produces a warning text; a drive ready for fiscalisation produces none.
    EXPECT_TRUE(TKktNumMac::FnStateWarning(fsReadyForFiscalization).isEmpty());
    EXPECT_EQ(TKktNumMac::FnStateWarning(fsFiscalMode), u"На ККТ уже выполнена регистрация. ФН в фискальном режиме."_s);
}

TEST(UploadFilesTest, PathsNamesAndTargets)
{
    EXPECT_EQ(TUploadFiles::CleanPath(u"  \"/tmp/fw/740RU300.bin\" "_s), u"/tmp/fw/740RU300.bin"_s);
    // Names compare without regard to case, while a different name fails.
    EXPECT_TRUE(TUploadFiles::HasName(u"/tmp/740ru300.BIN"_s, TUploadFiles::FirmwareName));
    EXPECT_FALSE(TUploadFiles::HasName(u"/tmp/740RU301.bin"_s, TUploadFiles::FirmwareName));
    // BinTarget keeps the name's case under /ext/bin, while LogoTarget lowers it under /base/pic.
    EXPECT_EQ(TUploadFiles::BinTarget(u"/tmp/740ru300.BIN"_s), u"/ext/bin/740ru300.BIN"_s);
    EXPECT_EQ(TUploadFiles::LogoTarget(u"/tmp/Pics/MyLogo.BMP"_s), u"/base/pic/mylogo.bmp"_s);
    // The 8.3 rule looks at the file name alone: long folders pass, a nine-character base name
    // fails, and the extension must be bmp.
    EXPECT_TRUE(TUploadFiles::LogoNameError(u"/a/very/long/folder/logo1234.bmp"_s).isEmpty());
    EXPECT_EQ(TUploadFiles::LogoNameError(u"/tmp/logo12345.bmp"_s), u"Имя файла логотипа должно быть в формате 8.3"_s);
    EXPECT_EQ(TUploadFiles::LogoNameError(u"/tmp/logo.png"_s), u"Имя файла логотипа должно быть с расширением bmp"_s);
    // 1536 * 1024 bytes is 1.5 MiB, written with a decimal comma.
    EXPECT_EQ(TWholeFile::SizeText(1536 * 1024), u"1,5 МБ"_s);
}

TEST(UploadFilesTest, ReadsWholeFilesAndRefusesMissingEmptyAndHugeOnes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"740RU300.bin"_s);
    QByteArray data;
    EXPECT_EQ(TUploadFiles::ReadWhole(path, u"x"_s, data), u"Не найден файл\r\n\r\n"_s + path);
    EXPECT_EQ(TUploadFiles::ReadWhole(dir.path(), u"x"_s, data), u"Не найден файл\r\n\r\n"_s + dir.path());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(TUploadFiles::ReadWhole(path, u"x"_s, data).startsWith(u"Файл пуст"_s));

    const QByteArray image(300'000, '\x5A');
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(image);
    file.close();
    EXPECT_TRUE(TUploadFiles::ReadWhole(path, u"x"_s, data).isEmpty());
    EXPECT_EQ(data, image);

    // resize extends the file to one byte past MaxFileSize. The refusal leaves data empty rather
    // than holding the earlier 300000 bytes.
    ASSERT_TRUE(file.resize(TUploadFiles::MaxFileSize + 1));
    EXPECT_TRUE(TUploadFiles::ReadWhole(path, u"x"_s, data).startsWith(u"Файл слишком большой"_s));
    EXPECT_TRUE(data.isEmpty());

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    // Run as root, the file still opens, so the unreadable case is checked only when opening
    // really fails.
    if (!QFile(path).open(QIODevice::ReadOnly)) { // not as root
        EXPECT_TRUE(TUploadFiles::ReadWhole(path, u"Не удается открыть файл"_s, data)
                        .startsWith(u"Не удается открыть файл\r\n\r\n"_s));
    }
}

// Nothing here opens the FIFO: an upload that did would block.
TEST(UploadFilesTest, RefusesWhatIsNoRegularFileBeforeOpeningIt)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(u"740RU300.bin"_s);
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends.
    // ReadWhole is expected to refuse both by type before reading.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(u"8266WFB1.bin"_s);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, zero));
    for (const QString &path : {fifo, zero}) {
        QByteArray data;
        EXPECT_EQ(TUploadFiles::ReadWhole(path, u"x"_s, data),
                  u"Это не обычный файл, а папка, канал или устройство\r\n\r\n"_s + path);
        EXPECT_TRUE(data.isEmpty());
    }
}

TEST(SysCfgFileTest, BuildsTheFileLocallyAndDeletesItAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"sys.cfg"_s);
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The stale file is longer than the new text. Build is expected to succeed over it, and Data
    // to equal only the new text.
    old.write("old contents that are longer than the new file will be, surely, by far, by a good margin ...........");
    old.close();
    {
        TSysCfgFile file(path);
        EXPECT_TRUE(file.Build(u"70:B3:D5:1B:71:4E"_s, u"07400012345678"_s).isEmpty());
        EXPECT_EQ(file.Data(), TSysCfgCheck::SysCfgText(u"70:B3:D5:1B:71:4E"_s, u"07400012345678"_s));
        // The file stays on disk while the object lives and is deleted when the object goes out of
        // scope at the closing brace.
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_FALSE(QFile::exists(path));

    TSysCfgFile nowhere(dir.filePath(u"missing/sys.cfg"_s));
    // A path inside a missing directory makes Build return the creation error instead of an empty
    // string.
    EXPECT_TRUE(nowhere.Build(u"70:B3:D5:1B:71:4E"_s, u"1"_s).startsWith(u"Не удается создать файл "_s));
}

} // namespace
