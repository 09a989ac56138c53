/*
 * Opens the barcode scanner's serial port, either from the settings or from a given device, shows
 * its state in the shell's status text and passes each chunk of received bytes to a TScannerBurst
 * that assembles the codes. Open first closes the port and resets the burst, so a reopen never
 * keeps a partial code. A failed open leaves the port closed with the "ошибка" state. A resource
 * error on an open port, such as an unplugged device, closes it the same way.
 */
#include "receipts/ui/ScannerPort.h"

#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "shell/DialogService.h"
#include "shell/ui/Shell.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Limit of QSerialPort's own buffer for bytes received but not yet read by ReadBytes.
constexpr qint64 InputQueueSize = 4096;

// Builds the shown reason, e.g. ("Error accessing specified device", -1, text) gives "Error
// accessing specified device (Error: -1) text"; -1 stands where no system code is known.
QString CommError(const QString &text, int code, const QString &systemText = QString())
{
    return text + u" (Error: %1) "_s.arg(code) + systemText;
}

// Why the device cannot be opened, with the system's error code: the
// serial-port layer gives only a category, so the device is asked directly.
QString OpenFailure(const QString &deviceName, const QString &fallback)
{
    const QByteArray path = QFile::encodeName(deviceName);
    struct stat info{};
    // A path that exists but is not a character device is refused without being opened; a failed
    // stat (no such path) falls through to open, whose errno then explains the failure.
    if (::stat(path.constData(), &info) == 0 && !S_ISCHR(info.st_mode))
        return CommError(u"Invalid device handle, access denied"_s, -1);
    // O_NOCTTY keeps the device from becoming the controlling terminal and O_NONBLOCK keeps open
    // from waiting on the line; the probe only wants errno.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int code = errno;
        return CommError(u"Error accessing specified device"_s, code, QString::fromLocal8Bit(std::strerror(code)));
    }
    ::close(fd);
    // The direct open worked, so the system gives no code; the serial-port layer's text is used
    // instead.
    return CommError(u"Error accessing specified device"_s, -1, fallback);
}

} // namespace

TScannerPort::TScannerPort(TShell &shell, TScannerBurst::TSink sink, int quietMs, int extraMs)
    : FShell(shell), FBurst(std::move(sink), quietMs, extraMs)
{
    // Both connections use this object as context, so they end with it.
    connect(&FPort, &QSerialPort::readyRead, this, [this] { ReadBytes(); });
    connect(&FPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) { PortError(error); });
}

TScannerPort::~TScannerPort()
{
    Close();
}

TScannerDevice TScannerPort::ReadDevice(const TSettings &settings)
{
    return {settings.Read(SettingKeys::ScannerEnabled), settings.Read(SettingKeys::ScannerPort),
            settings.Read(SettingKeys::ScannerDevice)};
}

void TScannerPort::OpenFromSettings()
{
    const TScannerDevice device = ReadDevice(FShell.Settings());
    QString errorText;
    if (!Open(device, errorText))
        FShell.Services().Dialogs->ShowMessage(
            u"Информация"_s,
            u"Не удается открыть порт "_s + device.DeviceName() + u" сканера ШК\r\n\r\n"_s + errorText, miError);
}

// The state is set to off before anything else, so a disabled scanner shows "откл" and returns
// true with an empty errorText.
bool TScannerPort::Open(const TScannerDevice &device, QString &errorText)
{
    errorText.clear();
    FShell.SetScannerState(u"СШК: откл"_s);
    Close();
    if (!device.Enabled)
        return true;
    FDeviceName = device.DeviceName();
    FPort.setPortName(FDeviceName);
    if (!FPort.open(QIODevice::ReadWrite)) {
        errorText = OpenFailure(FDeviceName, FPort.errorString());
    } else if (!ApplyLineSettings()) {
        errorText = CommError(u"Error updating DataControlBlock"_s, -1, FPort.errorString());
        FPort.close();
    }
    // A non-empty errorText is the single sign that the open or the line settings failed; both
    // paths leave the port closed.
    if (!errorText.isEmpty()) {
        FShell.SetScannerState(u"Сканер ШК:  "_s + FDeviceName + u" ошибка"_s);
        return false;
    }
    FShell.SetScannerState(u"Сканер ШК:  "_s + FDeviceName + u" открыт"_s);
    return true;
}

bool TScannerPort::ApplyLineSettings()
{
    // The buffer size is set before the line settings; only the four line settings decide the
    // result.
    FPort.setReadBufferSize(InputQueueSize);
    return FPort.setBaudRate(QSerialPort::Baud9600) && FPort.setDataBits(QSerialPort::Data8) &&
           FPort.setParity(QSerialPort::NoParity) && FPort.setStopBits(QSerialPort::OneStop);
}

void TScannerPort::Close()
{
    FBurst.Reset();
    if (FPort.isOpen())
        FPort.close();
}

void TScannerPort::ReadBytes()
{
    FBurst.Feed(FPort.readAll());
}

void TScannerPort::PortError(QSerialPort::SerialPortError error)
{
    // The device went away (a USB scanner unplugged): the port is of no
    // further use until it is opened again.
    if (error != QSerialPort::ResourceError || !FPort.isOpen())
        return;
    // Close also resets the burst, so a half-read code is dropped.
    Close();
    FShell.SetScannerState(u"Сканер ШК:  "_s + FDeviceName + u" ошибка"_s);
}
