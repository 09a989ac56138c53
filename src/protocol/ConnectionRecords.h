#pragma once

#include "common/DateTime.h"

#include <QString>

struct TConnectionInfo
{
    bool Opened = false;
    QString IPAddress;
    int Port = 0;
    int ConnectTimeout = 3000;       // ms
    int ReadTimeout = 5000;          // ms, first part of the answer wait
    int ReadTimeoutConstant = 5000;  // ms, second part of the answer wait
};

struct TSessionInfo
{
    bool Opened = false;
    QString Login;
    QString Password;            // never sent to the register
    QString ConnectionPassword;
    QString SessionKey;
    QString AuthHash;            // 64 lowercase hex digits
    QString ProtocolVer;
};

// The fiscal document a command has just created.
struct TFiscalDocInfo
{
    int Number = 0;
    QString Sign;
    TDateTime DateTime;
    QString Url;
};
