#pragma once

#include "receipts/ScannerBurst.h"
#include "receipts/ScannerDevice.h"

#include <QSerialPort>

class TShell;

// The barcode scanner's serial port: 9600 baud, 8 data bits, no parity,
// one stop bit, opened exclusively. Received bytes are assembled into
// codes on the event loop (TScannerBurst) and handed to the sink. The
// port's state is shown in the status bar.
class TScannerPort final : public QObject
{
public:
    TScannerPort(TShell &shell, TScannerBurst::TSink sink, int quietMs = TScannerBurst::DefaultQuietMs,
                 int extraMs = TScannerBurst::DefaultExtraMs);
    ~TScannerPort() override;

    // Closes the port and opens it again as the settings say; false with
    // the reason when the device cannot be opened. A switched-off scanner
    // leaves the port closed.
    bool Open(const TScannerDevice &device, QString &errorText);
    // Open with the settings file's values; a failure is shown in a
    // message box.
    void OpenFromSettings();
    void Close();
    bool IsOpen() const { return FPort.isOpen(); }
    const TScannerBurst &Burst() const { return FBurst; }

    static TScannerDevice ReadDevice(const class TSettings &settings);

private:
    void ReadBytes();
    void PortError(QSerialPort::SerialPortError error);
    bool ApplyLineSettings();

    TShell &FShell;
    QSerialPort FPort;
    TScannerBurst FBurst;
    QString FDeviceName;
};
