#pragma once

#include <QString>

// What an operation needs to reach the current register, copied from the
// settings whenever a register is selected.
struct TConnectionParams
{
    QString IPAddress = {};
    int TcpPort = 0;
    QString ConnectionPassword = {};
    QString UserLogin = {};
    QString UserPass = {};
    int ConnectTimeout = 3000;      // ms
    int ReadTimeout = 5000;         // ms
    int ReadTimeoutConstant = 2000; // ms
    bool LogEnabled = false;
    QString LogDirectory = {};
};
