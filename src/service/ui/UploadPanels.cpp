/*
 * Three panels send files to the register: the main firmware image, the two Wi-Fi module images
 * and a logo bitmap. Each click handler checks its file fields and reads each file whole into
 * memory, asking for confirmation where it needs to. It then hands the bytes to a runner that
 * opens a TOperation, writes through WriteCommand with a progress display and returns an outcome
 * the handler turns into a message. The firmware runner leaves writing and restarting to
 * TFirmwareUpdate::Run and only maps its stages onto a clock and a bar. The Wi-Fi runner drives
 * upload, flashing, reconnection and restart itself, and the logo upload first asks the register
 * whether the file exists.
 */
#include "service/ui/UploadPanels.h"

#include "common/WholeFile.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "service/FirmwareUpdate.h"
#include "service/UploadFiles.h"
#include "service/ui/FileNameEdit.h"
#include "service/ui/RegisterWait.h"
#include "settings/ServiceFiles.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"
#include "shell/ui/TransferProgress.h"

#include <QBuffer>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Pause taken before each upload operation opens.
constexpr int PauseBeforeUploadMs = 100;
// The Wi-Fi module is reflashed while the register waits.
constexpr int WiFiReadTimeoutMs = 45000;
// After WiFiProg the link stays closed this long before the register is opened again.
constexpr int WiFiFlashPauseMs = 40000;
// Wait after the restart command before WaitForRegister starts polling, which then gets up to
// WiFiComebackLimitMs.
constexpr int PauseAfterWiFiRestartMs = 5000;
constexpr int WiFiComebackLimitMs = 15000;
const QString WiFiFolder = u"/ext/bin"_s;
// RunUpdate refuses the Wi-Fi update when the register reports this value as its current
// interface.
constexpr int WiFiInterface = 1;
constexpr int ButtonWidth = 220;

// Returns void so that a handler can refuse and leave in one statement, as in return Refuse(...);
// a null field skips the focus step.
void Refuse(TShell &shell, TFileNameEdit *field, const QString &text)
{
    shell.Services().Dialogs->ShowMessage(u"Информация"_s, text, miError);
    if (field)
        field->FocusText();
}

bool WriteFileTo(TQZFRZorv740Protocol &client, const QString &target, const QByteArray &data)
{
    // QBuffer takes a non-const QByteArray pointer, so the const data is copied first; the copy
    // shares storage until written, and the buffer is opened read-only so WriteFile can only read
    // from it.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return client.WriteFile(target, &buffer);
}

TCommand WriteCommand(const QString &target, const QByteArray &data)
{
    // Target and data are captured by value, so the command stays valid after the caller's locals
    // are gone.
    return [target, data](TQZFRZorv740Protocol &client) { return WriteFileTo(client, target, data); };
}

// A file's caption above its name; it wraps rather than widen the page.
QLabel *FileCaption(const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

QGridLayout *PanelGrid(QGroupBox *box)
{
    auto *grid = new QGridLayout(box);
    // Column 1, holding captions and file fields, takes all spare width; the button column keeps
    // its size.
    grid->setColumnStretch(1, 1);
    return grid;
}

// A panel of one file: its caption above the name, the button beside it.
void LayOutOneFile(QGroupBox *box, const QString &caption, QPushButton *button, QWidget *fileNameEdit)
{
    button->setMinimumWidth(ButtonWidth);
    QGridLayout *grid = PanelGrid(box);
    grid->addWidget(FileCaption(caption), 0, 1);
    grid->addWidget(button, 1, 0);
    grid->addWidget(fileNameEdit, 1, 1);
}

// The field of a firmware image, which has one fixed name.
TFileNameEdit::TSpec FirmwareFile(const QString &name, const QString &file, const QString &settingsKey)
{
    // For file 740RU300.bin the filter reads "740RU300.bin (740RU300.bin)", so the dialog lists
    // only files of that exact name.
    return {.Name = name,
            .DialogTitle = u"Файл прошивки "_s + file,
            .Hint = u"Путь к файлу прошивки "_s + file,
            .Filter = file + u" ("_s + file + u")"_s,
            .SettingsKey = settingsKey};
}

} // namespace

TFirmwarePanel::TFirmwarePanel(TShell &shell, QWidget *parent)
    : QGroupBox(u" Обновление ПО ККТ "_s, parent), FShell(shell),
      FFwUpdateFilenameEdit(new TFileNameEdit(
          shell, FirmwareFile(u"FwUpdateFilenameEdit"_s, u"740RU300.bin"_s, TServiceFiles::FwUpdateKey))),
      FFwUpdateButton(NewPageButton(u"FwUpdateButton"_s, u"Обновить ПО ККТ"_s))
{
    setObjectName(u"FwUpdatePanel"_s);
    LayOutOneFile(this, u"Файл прошивки 740RU300.bin"_s, FFwUpdateButton, FFwUpdateFilenameEdit);
    connect(FFwUpdateButton, &QPushButton::clicked, this, [this] { FwUpdateButtonClick(); });
}

void TFirmwarePanel::FwUpdateButtonClick()
{
    // The checks run in order (empty path, wrong name, unreadable file), and each refusal focuses
    // the field; the file is read whole before the confirmation, so nothing is asked about a file
    // that cannot be sent.
    const QString path = FFwUpdateFilenameEdit->CleanText();
    if (path.isEmpty())
        return Refuse(FShell, FFwUpdateFilenameEdit, u"Не указан файл ПО ККТ"_s);
    if (!TUploadFiles::HasName(path, TUploadFiles::FirmwareName))
        return Refuse(FShell, FFwUpdateFilenameEdit, u"Файл ПО ККТ должен иметь предопределенное имя 740RU300.bin"_s);
    QByteArray data;
    if (const QString error = TUploadFiles::ReadWhole(path, u"Не удается открыть файл "_s + path, data);
        !error.isEmpty())
        return Refuse(FShell, FFwUpdateFilenameEdit, error);
    TDialogService &dialogs = *FShell.Services().Dialogs;
    if (dialogs.Ask(u"Подтверждение"_s, u"Выполнить обновление ПО ККТ из файла\r\n\r\n"_s + path, miQuestion,
                    dbOkCancel) != daOk)
        return;

    QString text;
    switch (RunUpdate(TUploadFiles::BinTarget(path), data, text)) {
    case oUpdated:
        dialogs.ShowMessage(u"Информация"_s, u"ПО ККТ успешно обновлено\r\n\r\nВерсия ПО:  "_s + text, miInformation);
        break;
    case oNotUpdated:
        dialogs.ShowMessage(u"Информация"_s, text, miError);
        break;
    case oNoAnswer:
        // ShowConnState(false) comes before the advice to power-cycle the register.
        FShell.ShowConnState(false);
        dialogs.ShowMessage(u"Информация"_s,
                            u"Не удалось получить ответ от ККТ.\r\n\r\nВыключите и включите питание ККТ и проверьте\r\n"
                            u"версию ПО путем чтения общей информации о ККТ."_s,
                            miError);
        break;
    // oFailed shows nothing more from here.
    case oFailed:
        break;
    }
}

TFirmwarePanel::TOutcome TFirmwarePanel::RunUpdate(const QString &target, const QByteArray &data, QString &text)
{
    const QString activity = u"Загрузка файла (~1-2 мин.)"_s;
    // PauseFirst is false and the pause is taken here, after the operation is built and before
    // Open; the button is listed in LockSet.
    TOperation op(FShell, {.LockSet = {FFwUpdateButton}, .Activity = activity, .PauseFirst = false});
    TUiWaiter &waiter = *FShell.Services().Waiter;
    waiter.Pause(PauseBeforeUploadMs);
    if (!op.Open())
        return oFailed;
    // What the window shows of each step: the size, the time and the bar
    // while the image goes out, the time while the register restarts.
    std::optional<TActivityClock> clock;
    // TActivityClock is a QObject and cannot be assigned, so std::optional lets each stage create
    // and destroy the clock and the progress in place.
    std::optional<TTransferProgress> progress;
    // Each stage first destroys the previous clock and bar, then builds what the new stage needs:
    // Writing gets a clock with the image size and a progress for one file of data.size() bytes,
    // Restarting gets a clock alone, and any other stage shows nothing.
    const auto show = [&](TFirmwareUpdate::TStage stage) {
        progress.reset();
        clock.reset();
        if (stage == TFirmwareUpdate::TStage::Writing) {
            clock.emplace(FShell, u"  "_s + activity + u" ... "_s + TWholeFile::SizeText(data.size()));
            progress.emplace(FShell, op.Client(), QList<qint64>{data.size()});
        } else if (stage == TFirmwareUpdate::TStage::Restarting) {
            clock.emplace(FShell, u"  Обновление ПО ККТ ..."_s);
        }
    };
    const TFirmwareUpdate::TReport report = TFirmwareUpdate::Run(
        op.Session(),
        {.Target = target, .Image = data, .Pause = [&waiter](int ms) { waiter.Pause(ms); }, .Stage = show});
    // ShowConnState(true) is called only for the two results in which the register answered; text
    // receives the version text after an update, or report.Line when it was not updated.
    switch (report.Result) {
    case TFirmwareUpdate::TResult::Failed:
        return oFailed;
    case TFirmwareUpdate::TResult::NoAnswer:
        return oNoAnswer;
    case TFirmwareUpdate::TResult::Updated:
        FShell.ShowConnState(true);
        text = TFirmwareUpdate::VersionText(report.After);
        return oUpdated;
    case TFirmwareUpdate::TResult::NotUpdated:
        FShell.ShowConnState(true);
        text = report.Line;
        return oNotUpdated;
    }
    // Reached only if the result holds a value outside the four handled ones.
    return oFailed;
}

TWiFiPanel::TWiFiPanel(TShell &shell, QWidget *parent)
    : QGroupBox(u" Обновление ПО WiFi модуля "_s, parent), FShell(shell),
      FFwWiFiUpdateFilename1Edit(new TFileNameEdit(
          shell, FirmwareFile(u"FwWiFiUpdateFilename1Edit"_s, u"8266WFB1.bin"_s, TServiceFiles::FwWiFiUpdate1Key))),
      FFwWiFiUpdateFilename2Edit(new TFileNameEdit(
          shell, FirmwareFile(u"FwWiFiUpdateFilename2Edit"_s, u"8266WFB2.bin"_s, TServiceFiles::FwWiFiUpdate2Key))),
      FFwWifiUpdateButton(NewPageButton(u"FwWifiUpdateButton"_s, u"Обновить ПО WiFi модуля"_s))
{
    setObjectName(u"FwWiFiUpdatePanel"_s);
    FFwWifiUpdateButton->setMinimumWidth(ButtonWidth);
    // Rows: first caption, first field, second caption, then the button beside the second field.
    QGridLayout *grid = PanelGrid(this);
    grid->addWidget(FileCaption(u"Файл прошивки WiFi модуля 8266WFB1.bin"_s), 0, 1);
    grid->addWidget(FFwWiFiUpdateFilename1Edit, 1, 1);
    grid->addWidget(FileCaption(u"Файл прошивки WiFi модуля 8266WFB2.bin"_s), 2, 1);
    grid->addWidget(FFwWifiUpdateButton, 3, 0);
    grid->addWidget(FFwWiFiUpdateFilename2Edit, 3, 1);
    connect(FFwWifiUpdateButton, &QPushButton::clicked, this, [this] { FwWifiUpdateButtonClick(); });
}

void TWiFiPanel::FwWifiUpdateButtonClick()
{
    TFileNameEdit *field1 = FFwWiFiUpdateFilename1Edit;
    TFileNameEdit *field2 = FFwWiFiUpdateFilename2Edit;
    const QString path1 = field1->CleanText();
    const QString path2 = field2->CleanText();
    // Every check runs on both files before the confirmation: both paths set, both names right,
    // both present, both readable; the first failure focuses its own field and stops, so nothing
    // is sent unless both pass.
    if (path1.isEmpty())
        return Refuse(FShell, field1, u"Не указан файл 8266WFB1.bin"_s);
    if (path2.isEmpty())
        return Refuse(FShell, field2, u"Не указан файл 8266WFB2.bin"_s);
    if (!TUploadFiles::HasName(path1, TUploadFiles::WiFiName1))
        return Refuse(FShell, field1, u"Файл прошивки должен иметь предопределенное имя 8266WFB1.BIN"_s);
    if (!TUploadFiles::HasName(path2, TUploadFiles::WiFiName2))
        return Refuse(FShell, field2, u"Файл прошивки должен иметь предопределенное имя 8266WFB2.BIN"_s);
    if (const QString error = TUploadFiles::MissingFileError(path1); !error.isEmpty())
        return Refuse(FShell, field1, error);
    if (const QString error = TUploadFiles::MissingFileError(path2); !error.isEmpty())
        return Refuse(FShell, field2, error);
    QByteArray data1;
    QByteArray data2;
    if (const QString error = TUploadFiles::ReadWhole(path1, u"Не удается открыть файл "_s + path1, data1);
        !error.isEmpty())
        return Refuse(FShell, field1, error);
    if (const QString error = TUploadFiles::ReadWhole(path2, u"Не удается открыть файл "_s + path2, data2);
        !error.isEmpty())
        return Refuse(FShell, field2, error);
    TDialogService &dialogs = *FShell.Services().Dialogs;
    if (dialogs.Ask(u"Подтверждение"_s, u"Выполнить обновление ПО WiFi модуля ?"_s, miQuestion, dbOkCancel) != daOk)
        return;

    switch (RunUpdate(path1, data1, path2, data2)) {
    case oUpdated:
        dialogs.ShowMessage(u"Информация"_s, u"ПО WiFi модуля успешно обновлено"_s, miInformation);
        break;
    case oNoAnswer:
        FShell.ShowConnState(false);
        dialogs.ShowMessage(u"Информация"_s, u"Не удалось получить ответ от ККТ"_s, miError);
        break;
    case oFailed:
        break;
    }
}

TWiFiPanel::TOutcome TWiFiPanel::RunUpdate(const QString &path1, const QByteArray &data1, const QString &path2,
                                           const QByteArray &data2)
{
    const QString activity = u"Загрузка файлов (~30 сек.)"_s;
    TOperationSpec spec{.LockSet = {FFwWifiUpdateButton}, .Activity = activity, .PauseFirst = false};
    // The read timeout is raised to 45 s for every exchange of this operation.
    spec.ReadTimeout = WiFiReadTimeoutMs;
    TOperation op(FShell, spec);
    TUiWaiter &waiter = *FShell.Services().Waiter;
    waiter.Pause(PauseBeforeUploadMs);
    if (!op.Open())
        return oFailed;
    TConfigParams config;
    // The configuration is read first to learn which interface the link uses.
    if (!op.Run([&config](TQZFRZorv740Protocol &client) { return client.ReadConfig(2, config); }))
        return oFailed;
    // The module restarts during the update and would take this link along.
    if (config.Net.CurrentInterface == WiFiInterface) {
        op.Refuse(u"WiFi подключение сейчас активно\r\n\r\nОбновление WiFi модуля можно выполнять только\r\n"
                  u"при подключении к ККТ по Ethernet или USB/RNDIS"_s);
        return oFailed;
    }
    {
        // The size shown is the sum of both images, and the progress gets one size per file in the
        // order they are written; the block ends both before flashing starts.
        TActivityClock clock(FShell, u"  "_s + activity + u" ... "_s +
                                         TWholeFile::SizeText(data1.size() + data2.size()));
        const TTransferProgress progress(FShell, op.Client(), {data1.size(), data2.size()});
        // The second file is written only if the first succeeded.
        if (!op.Run(WriteCommand(TUploadFiles::BinTarget(path1), data1)) ||
            !op.Run(WriteCommand(TUploadFiles::BinTarget(path2), data2)))
            return oFailed;
    }
    {
        TActivityClock clock(FShell, u"  Обновление ПО WiFi модуля (~1 мин.) ..."_s);
        if (!op.Run([](TQZFRZorv740Protocol &client) { return client.WiFiProg(WiFiFolder); }))
            return oFailed;
        // The session is closed and the link dropped before the long pause; Open below connects
        // again.
        op.Close();
        op.Client().Disconnect();
        waiter.Pause(WiFiFlashPauseMs);
    }
    FShell.SetActivity(u"  Перезапуск ККТ ..."_s);
    if (!op.Open())
        return oFailed;
    // The lambda returns true whatever ResetKkt returns, and the session is kept until the Close
    // below.
    waiter.Run([&op] {
        op.Client().ResetKkt(0, TSessionEnd::Keep);
        return true;
    });
    op.Close();
    // This clock lasts until the return, covering both the pause and the wait.
    TActivityClock clock(FShell, u"  Перезапуск ККТ ..."_s);
    waiter.Pause(PauseAfterWiFiRestartMs);
    // oNoAnswer when the register does not answer within 15 s after the 5 s pause.
    return WaitForRegister(FShell, op.Client(), WiFiComebackLimitMs) ? oUpdated : oNoAnswer;
}

// The filter accepts .bmp in either case, or any file.
TLogoPanel::TLogoPanel(TShell &shell, QWidget *parent)
    : QGroupBox(u" Логотип "_s, parent), FShell(shell),
      FLogoFilenameEdit(new TFileNameEdit(shell, {.Name = u"LogoFilenameEdit"_s,
                                                  .DialogTitle = u"Файл изображения в формате BMP"_s,
                                                  .Hint = u"Файл изображения в формате BMP"_s,
                                                  .Filter = u"*.bmp (*.bmp *.BMP);;*.* (*)"_s,
                                                  .SettingsKey = TServiceFiles::LogoKey})),
      FLoadLogoButton(NewPageButton(u"LoadLogoButton"_s, u"Загрузить логотип в ККТ"_s))
{
    setObjectName(u"LogoPanel"_s);
    LayOutOneFile(this, u"Файл изображения в формате BMP"_s, FLoadLogoButton, FLogoFilenameEdit);
    connect(FLoadLogoButton, &QPushButton::clicked, this, [this] { LoadLogoButtonClick(); });
}

void TLogoPanel::LoadLogoButtonClick()
{
    // Checks in order: empty path, missing file, name rejected by LogoNameError, unreadable file;
    // there is no confirmation here, only the replace question in Upload.
    const QString path = FLogoFilenameEdit->CleanText();
    if (path.isEmpty())
        return Refuse(FShell, FLogoFilenameEdit, u"Не указан файл логотипа"_s);
    if (const QString error = TUploadFiles::MissingFileError(path); !error.isEmpty())
        return Refuse(FShell, FLogoFilenameEdit, error);
    if (const QString error = TUploadFiles::LogoNameError(path); !error.isEmpty())
        return Refuse(FShell, FLogoFilenameEdit, error);
    QByteArray data;
    if (const QString error = TUploadFiles::ReadWhole(path, u"Не удается открыть файл логотипа"_s, data);
        !error.isEmpty())
        return Refuse(FShell, FLogoFilenameEdit, error);
    if (Upload(path, data))
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, u"Файл логотипа успешно загружен в ККТ"_s,
                                               miInformation);
}

bool TLogoPanel::Upload(const QString &path, const QByteArray &data)
{
    // Two paths: when the file is absent it is written in the same operation that checked for it;
    // when present, that operation is ended, the user is asked, and a new operation writes it.
    const QString target = TUploadFiles::LogoTarget(path);
    TUiWaiter &waiter = *FShell.Services().Waiter;
    // Shared by both paths: status text, the pause, a progress for one file, the write and Close;
    // false when the write fails.
    const auto write = [&](TOperation &op) {
        FShell.SetActivity(u"  Запись данных ..."_s);
        waiter.Pause(PauseBeforeUploadMs);
        const TTransferProgress progress(FShell, op.Client(), {data.size()});
        if (!op.Run(WriteCommand(target, data)))
            return false;
        op.Close();
        return true;
    };
    // exists is read only after ExistsFile succeeded.
    bool exists = false;
    {
        TOperation op(FShell, {.LockSet = {FLoadLogoButton}, .PauseFirst = false});
        waiter.Pause(PauseBeforeUploadMs);
        if (!op.Open() ||
            !op.Run([&](TQZFRZorv740Protocol &client) { return client.ExistsFile(target, exists); }))
            return false;
        if (!exists)
            return write(op);
        // The scope ends this operation before the question is asked.
        op.Close();
    }
    // Any answer but Yes returns false, so no success message is shown.
    if (FShell.Services().Dialogs->Ask(u"Информация"_s,
                                       u"В ККТ уже существует файл с именем "_s + TUploadFiles::FileName(path) +
                                           u"\r\n\r\nЗаменить ?"_s,
                                       miQuestion, dbYesNo) != daYes)
        return false;
    // A fresh operation with the same lock; write takes its own pause after Open.
    TOperation op(FShell, {.LockSet = {FLoadLogoButton}, .PauseFirst = false});
    return op.Open() && write(op);
}
