#pragma once

#include "config/ui/ConfigPage.h"

// "Параметры чека": the receipt's header and footer, print mode, total font
// and QR size.
class THeadersPage final : public TConfigPage
{
public:
    explicit THeadersPage(TShell &shell);

private:
    void ParamHeadersReadButtonClick() { ReadPage(); }
    void ParamHeadersWriteButtonClick() { WritePage(); }
    void ParamHeadersDefaultButtonClick() { DefaultPage(); }

    std::optional<QString> PrepareWrite() override;
    void ShowDefaults() override;
};
