#pragma once

#include "protocol/ConnectionParams.h"

#include <QString>

// How the tests reach a stand-in register.
struct TStandInTimeouts
{
    int Connect = 1000; // ms
    int Read = 5000;    // ms
    int Constant = 0;   // ms, the second part of an answer's wait
};

// Where to connect, with the timeouts.
inline TConnectionParams StandInAddress(const QString &address, quint16 port, TStandInTimeouts timeouts = {})
{
    return {.IPAddress = address,
            .TcpPort = port,
            .ConnectTimeout = timeouts.Connect,
            .ReadTimeout = timeouts.Read,
            .ReadTimeoutConstant = timeouts.Constant};
}

// The session of the register's administrator with the factory passwords
// (the user's own password given otherwise).
inline TConnectionParams StandInLogin(const QString &userPass = QStringLiteral("30"))
{
    return {
        .ConnectionPassword = QStringLiteral("Talvoni"), .UserLogin = QStringLiteral("admin"), .UserPass = userPass};
}
