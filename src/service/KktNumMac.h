#pragma once

#include "protocol/InfoRecords.h"

#include <QString>

// The checks and choices of the factory-number and MAC writes.
class TKktNumMac
{
public:
    // Empty when the trimmed number may be written: 6 to 14 digits, no
    // sign (a factory number is digits, not an integer).
    static QString KktNumError(const QString &kktNum);
    // "от 6 до 14 цифровых символов": the box's label, the refusal's range.
    static QString LengthHint();
    // Empty when the trimmed MAC may be written.
    static QString MacError(const QString &mac);

    // The warning the question of a number write carries, by the drive's
    // state; empty when there is none.
    static QString FnStateWarning(TFNStatus status);

    // The MAC a number write keeps: the register's Ethernet MAC, else its
    // Wi-Fi MAC, else the one derived from the new number.
    static QString MacForNumberWrite(const TCommonInfo &info, const QString &newKktNum);

    // The factory panel's MAC for a typed number: derived once the number
    // has seven digits or more, empty otherwise.
    static QString FactoryMac(const QString &kktNum);
};
