#pragma once

#include "app/shell/PageFrame.h"

class TMemo;
class TShell;

// "Отчеты ФН": documents and reports of the fiscal drive.
class TFnReportsPage final : public TPageFrame
{
public:
    explicit TFnReportsPage(TShell &shell);
    void ResetPage() override;

private:
    TShell &FShell;
    TMemo *FFnReportMemo;
};
