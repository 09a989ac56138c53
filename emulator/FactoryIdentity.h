#pragma once

#include <QString>

struct TRegisterState;

// The factory number and MAC address the stand-in register reports, chosen
// at start so that several stand-ins can be told apart (search, status bar).
// The MAC defaults to the one derived from the number (TAppHelper::CalcMac);
// the system file "/base/sys/sys.cfg" is rewritten to match. False with the
// reason when the number is not 1 to 16 digits or the MAC not six hex pairs.
bool ApplyFactoryIdentity(TRegisterState &state, const QString &kktNum, const QString &mac, QString &error);
