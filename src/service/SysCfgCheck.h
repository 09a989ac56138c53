#pragma once

#include <QByteArray>
#include <QString>

// The register's system file "/base/sys/sys.cfg" carries the factory number
// and the Ethernet MAC together with a check value; the register takes the
// file only when the check value matches. Shared by the program, which
// writes the file, and the stand-in register, which checks it.
class TSysCfgCheck
{
public:
    // MD5 of the MAC without its colons followed by the factory number
    // (ANSI code page), as the register orders the digits: the 16 digest
    // bytes read as four 32-bit little-endian words, each word written as
    // 8 lower-case hexadecimal digits, most significant first. So the digest
    // 00 11 22 33 44 55 66 77 ... gives "33221100" "77665544" ...
    static QString CalcSysCfgMd5(const QString &mac, const QString &kktNum);

    // The file: "{", "mac", "num", "md5" and "}" lines, each ended by CR LF.
    static QByteArray SysCfgText(const QString &mac, const QString &kktNum);
};
