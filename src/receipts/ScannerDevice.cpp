/*
 * Turns the scanner settings into a device path; port 3 gives /dev/ttyS2.
 */
#include "receipts/ScannerDevice.h"

QString TScannerDevice::DeviceName() const
{
    const QString device = Device.trimmed();
    if (!device.isEmpty())
        return device;
    return QStringLiteral("/dev/ttyS%1").arg(Port - 1);
}
