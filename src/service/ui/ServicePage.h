#pragma once

#include "app/shell/PageFrame.h"
#include "settings/ServiceFiles.h"

class TShell;

// "Сервис ККТ": clock, firmware, Wi-Fi module, logo, factory number and MAC.
class TServicePage final : public TPageFrame
{
public:
    explicit TServicePage(TShell &shell);
    void ResetPage() override;
    void SaveState(TSettingsBatch &batch) override;

    const TServiceFiles &ServiceFiles() const { return FServiceFiles; }

private:
    TShell &FShell;
    TServiceFiles FServiceFiles;
};
