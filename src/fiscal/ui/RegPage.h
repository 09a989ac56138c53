#pragma once

#include "app/shell/PageFrame.h"
#include "protocol/RegistrationInfo.h"

class QLabel;
class TShell;

// "Регистрация ККТ": the registration data of the register, edited and
// sent for a registration or re-registration.
class TRegPage final : public TPageFrame
{
public:
    explicit TRegPage(TShell &shell);
    void ResetPage() override;
    void KktNumChanged(const QString &kktNum) override;

    const TKKTRegistrationInfo &KKtRegInfo() const { return FKKtRegInfo; }

private:
    TShell &FShell;
    TKKTRegistrationInfo FKKtRegInfo;
    QLabel *FRegFactNumLabel;
};
