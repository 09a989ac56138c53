/*
 * Keeps one connection's login state. Open works out the hash the client must send from login,
 * password and session key. Accepts then compares each hash sent with it, and only while the
 * session is open. Close forgets the login and the hash. NewSessionKey makes a random key of 32
 * lowercase hex digits.
 */
#include "emulator/EmulatorSession.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

QString TEmulatorSession::AuthHash(const QString &login, const QString &password, const QString &sessionKey)
{
    const QByteArray input = (login + password + sessionKey).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

QString TEmulatorSession::NewSessionKey()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // fillRange counts 32-bit words, so 16 / 4 = 4 words cover all 16 bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

void TEmulatorSession::Open(const QString &login, const QString &password, const QString &sessionKey)
{
    FOpen = true;
    FLogin = login;
    FExpectedHash = AuthHash(login, password, sessionKey);
}

void TEmulatorSession::Close()
{
    FOpen = false;
    FLogin.clear();
    FExpectedHash.clear();
}

bool TEmulatorSession::Accepts(const QString &authHash) const
{
    return FOpen && authHash == FExpectedHash;
}
