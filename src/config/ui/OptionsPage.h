#pragma once

#include "config/ui/ConfigPage.h"

// "Опции": printing, cutter, cash drawer, cash handling, fiscal-drive speed
// and time zone.
class TOptionsPage final : public TConfigPage
{
public:
    explicit TOptionsPage(TShell &shell);

private:
    void ParamOptionsReadButtonClick() { ReadPage(); }
    void ParamOptionsWriteButtonClick() { WritePage(); }
    void ParamOptionsDefaultButtonClick() { DefaultPage(); }

    std::optional<QString> PrepareWrite() override;
    void ShowDefaults() override;
};
