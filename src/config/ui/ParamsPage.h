#pragma once

#include "shell/ui/PageFrame.h"

class TShell;

// "Параметры ККТ": links to the six configuration pages.
class TParamsPage final : public TPageFrame
{
public:
    explicit TParamsPage(TShell &shell);
};
