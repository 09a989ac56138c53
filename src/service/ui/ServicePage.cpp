#include "service/ui/ServicePage.h"

#include "app/shell/Shell.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TServicePage::TServicePage(TShell &shell) : TPageFrame(ptService, u"Сервис ККТ"_s), FShell(shell)
{
    setObjectName(u"Page_Service"_s);
    Body()->addStretch(1);
}

void TServicePage::ResetPage()
{
    FServiceFiles = TServiceFiles::Read(FShell.Settings(), FShell.Paths().ProgramDir, FShell.FactoryMode());
}

void TServicePage::SaveState(TSettingsBatch &batch)
{
    FServiceFiles.Write(batch);
}
