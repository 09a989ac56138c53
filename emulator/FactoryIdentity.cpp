/*
 * Checks a chosen factory number and an optional MAC, then makes them the register's identity and
 * rewrites the system file from them, so the file and the reported identity agree. On a bad value
 * it only sets the error and leaves the state untouched.
 */
#include "emulator/FactoryIdentity.h"

#include "common/AppHelper.h"
#include "emulator/RegisterFiles.h"
#include "emulator/RegisterState.h"
#include "service/SysCfgCheck.h"

#include <QRegularExpression>

bool ApplyFactoryIdentity(TRegisterState &state, const QString &kktNum, const QString &mac, QString &error)
{
    // Digits only, leading zeros allowed; 16 digits at most also keeps toLongLong below on the
    // safe side of its range.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,16}$"));
    static const QRegularExpression macForm(QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    if (!digits.match(kktNum).hasMatch()) {
        error = QStringLiteral("bad factory number \"%1\", expected 1 to 16 digits").arg(kktNum);
        return false;
    }
    if (!mac.isEmpty() && !macForm.match(mac).hasMatch()) {
        error = QStringLiteral("bad MAC address \"%1\", expected six hex pairs like 70:B3:D5:00:00:01").arg(mac);
        return false;
    }
    state.Identity.KktNum = kktNum;
    // A derived MAC comes from the number as an integer, so "007" and "7" get the same MAC. A
    // given MAC is stored in capitals.
    state.Identity.Mac = mac.isEmpty() ? TAppHelper::CalcMac(kktNum.toLongLong()) : mac.toUpper();
    state.Files.Write(TRegisterFiles::SysCfgPath(),
                      TSysCfgCheck::SysCfgText(state.Identity.Mac, state.Identity.KktNum));
    return true;
}
