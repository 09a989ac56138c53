#pragma once

#include <QByteArray>
#include <QString>

struct TRegisterState;

// The files the register keeps for itself: the six configuration files, the
// logo and the system file with the factory number and MAC.
class TRegisterFiles
{
public:
    // A new register's files, made from the state's identity, users and
    // connection password.
    static void WriteDefaults(TRegisterState &state);
    // What a start of the register does: the users, the connection password,
    // the receipt header and footer and the options of the configuration
    // files take effect. A users file without users leaves the users as they
    // are, so the register cannot lock everybody out.
    static void ApplyConfiguration(TRegisterState &state);

    // Kept in "users.cfg" ("pasw" of the login; a new login is appended) and
    // "servers.cfg" ("servers.password"); other members stay as they are.
    static void SetUserPassword(TRegisterState &state, const QString &login, const QString &password);
    static void SetConnectionPassword(TRegisterState &state, const QString &password);

    static QString SysCfgPath();
    // The factory number and MAC of a "sys.cfg" text whose check value
    // matches; false otherwise.
    static bool ReadSysCfg(const QByteArray &text, QString &mac, QString &kktNum);
};
