#pragma once

#include "config/ui/ConfigPage.h"

// "Сетевые протоколы": the register's TCP, WebSocket and HTTP servers and
// the connection password every client presents.
class TProtPage final : public TConfigPage
{
public:
    explicit TProtPage(TShell &shell);

private:
    void ParamProtReadButtonClick() { ReadPage(); }
    void ParamProtWriteButtonClick() { WritePage(); }
    void ParamProtDefaultButtonClick() { DefaultPage(); }

    std::optional<QString> PrepareWrite() override;
    void ShowDefaults() override;
};
