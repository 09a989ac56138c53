#pragma once

#include "settings/ServiceFiles.h"
#include "shell/ui/PageFrame.h"

class QVBoxLayout;
class TClockPanel;
class TFactoryNumMacPanel;
class TFirmwarePanel;
class TKktMacBox;
class TKktNumBox;
class TLogoPanel;
class TShell;
class TWiFiPanel;

// "Сервис ККТ": clock, firmware, Wi-Fi module, logo, factory number and MAC;
// in factory mode the panel that writes number and MAC together instead.
class TServicePage final : public TPageFrame
{
public:
    explicit TServicePage(TShell &shell);
    void ResetPage() override;
    void SaveState(TSettingsBatch &batch) override;

    // The four file fields, as they would be saved.
    TServiceFiles ServiceFiles() const;

    // Factory mode: the factory panel on top, then Wi-Fi and logo with
    // their files fixed, then the clock; firmware, number and MAC boxes
    // hidden. Normal mode: everything but the factory panel.
    void ApplyFactoryModeLayout(bool factory);

private:
    TShell &FShell;
    QVBoxLayout *FPanels;
    TClockPanel *FDateTimePanel;
    TFirmwarePanel *FFwUpdatePanel;
    TWiFiPanel *FFwWiFiUpdatePanel;
    TLogoPanel *FLogoPanel;
    TKktNumBox *FKktNumBox;
    TKktMacBox *FKktMacBox;
    TFactoryNumMacPanel *FFactKktNumMacPanel;
};
