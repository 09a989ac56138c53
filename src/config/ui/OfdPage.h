#pragma once

#include "config/OfdParams.h"
#include "config/ui/ConfigPage.h"

// "Серверы": the data operator, marking and key servers, each with its
// connection check through the register.
class TOfdPage final : public TConfigPage
{
public:
    explicit TOfdPage(TShell &shell);

private:
    void ParamOfdReadButtonClick() { ReadPage(); }
    void ParamOfdWriteButtonClick() { WritePage(); }
    void ParamOfdDefaultButtonClick() { DefaultPage(); }
    void CheckConnectOfdButtonClick() { CheckConnect(OfdParams::svOfd); }
    void CheckConnectOismButtonClick() { CheckConnect(OfdParams::svOism); }
    void CheckConnectOkpButtonClick() { CheckConnect(OfdParams::svOkp); }

    std::optional<QString> PrepareWrite() override;
    void ShowDefaults() override;
    void SetLocked(bool locked) override;
    void CheckConnect(OfdParams::TServer server);

    QPushButton *FCheckButtons[3];
};
