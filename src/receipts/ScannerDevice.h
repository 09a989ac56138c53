#pragma once

#include <QString>

// Where the scanner is attached. The settings keep the port number of the
// file form ("COM" + n); on Linux port n is /dev/ttyS(n-1), and a device
// path of its own (USB scanners: /dev/ttyACM0, /dev/ttyUSB0) wins when set.
struct TScannerDevice
{
    bool Enabled = false;
    int Port = 1;
    QString Device;

    QString DeviceName() const;
};
