#pragma once

#include <QString>

// The session of one connection: open after a successful "OpenSession" until
// "CloseSession", a "closeSession": true request or the end of the connection.
class TEmulatorSession
{
public:
    // SHA-256 of login + password + session key (UTF-8), 64 lowercase hex digits.
    static QString AuthHash(const QString &login, const QString &password, const QString &sessionKey);
    static QString NewSessionKey();

    void Open(const QString &login, const QString &password, const QString &sessionKey);
    void Close();

    bool IsOpen() const { return FOpen; }
    const QString &Login() const { return FLogin; }
    bool Accepts(const QString &authHash) const;

private:
    bool FOpen = false;
    QString FLogin;
    QString FExpectedHash;
};
