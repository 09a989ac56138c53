/*
 * Builds the "Сервис ККТ" page as a scrolled column of seven panels, all created once, and
 * reorders or hides them for normal or factory mode. FPanels holds the panels, and the stretch
 * under it keeps them at the top. ResetPage applies the layout for the shell's current mode,
 * resets the clock, number and MAC boxes and loads the four file names from settings. ServiceFiles
 * and SaveState read the same four fields back and write them to a settings batch.
 */
#include "service/ui/ServicePage.h"

#include "service/ui/ClockPanel.h"
#include "service/ui/FileNameEdit.h"
#include "service/ui/KktNumMacPanels.h"
#include "service/ui/UploadPanels.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TServicePage::TServicePage(TShell &shell)
    : TPageFrame(ptService, u"Сервис ККТ"_s), FShell(shell), FPanels(new QVBoxLayout),
      FDateTimePanel(new TClockPanel(shell)), FFwUpdatePanel(new TFirmwarePanel(shell)),
      FFwWiFiUpdatePanel(new TWiFiPanel(shell)), FLogoPanel(new TLogoPanel(shell)), FKktNumBox(new TKktNumBox(shell)),
      FKktMacBox(new TKktMacBox(shell)), FFactKktNumMacPanel(new TFactoryNumMacPanel(shell))
{
    setObjectName(u"Page_Service"_s);
    FPanels->setSpacing(8);
    FPanels->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(FPanels);
    column->addStretch(1);
    AddScrolledContent(this, content, u"ServiceScrollArea"_s);
    // The page starts in normal mode; ResetPage switches to factory mode when the shell is in it.
    ApplyFactoryModeLayout(false);
}

void TServicePage::ApplyFactoryModeLayout(bool factory)
{
    const QList<QWidget *> order =
        factory ? QList<QWidget *>{FFactKktNumMacPanel, FFwWiFiUpdatePanel, FLogoPanel, FDateTimePanel}
                : QList<QWidget *>{FDateTimePanel, FFwUpdatePanel, FFwWiFiUpdatePanel, FLogoPanel, FKktNumBox,
                                   FKktMacBox};
    const QList<QWidget *> all = {FDateTimePanel, FFwUpdatePanel, FFwWiFiUpdatePanel, FLogoPanel,
                                  FKktNumBox,     FKktMacBox,     FFactKktNumMacPanel};
    // Taking every panel out first lets the adds below rebuild the order from scratch, whatever
    // mode came before; a panel not in the layout is simply not found.
    for (QWidget *panel : all) {
        FPanels->removeWidget(panel);
        panel->setVisible(order.contains(panel));
    }
    for (QWidget *panel : order)
        FPanels->addWidget(panel);
    // The hidden ones stay in the page, below the shown ones.
    for (QWidget *panel : all)
        if (!order.contains(panel))
            FPanels->addWidget(panel);
    // The factory works with the files shipped beside the program.
    for (TFileNameEdit *field : {FFwWiFiUpdatePanel->FileEdit1(), FFwWiFiUpdatePanel->FileEdit2(), FLogoPanel->FileEdit()})
        field->SetLocked(factory);
}

void TServicePage::ResetPage()
{
    ApplyFactoryModeLayout(FShell.FactoryMode());
    FDateTimePanel->Reset();
    FKktNumBox->Reset();
    FKktMacBox->Reset();
    // Read gets the program folder and the mode, so the names shown may depend on factory mode.
    const TServiceFiles files = TServiceFiles::Read(FShell.Settings(), FShell.Paths().ProgramDir, FShell.FactoryMode());
    FFwUpdatePanel->FileEdit()->SetText(files.FwUpdateFilename);
    FFwWiFiUpdatePanel->FileEdit1()->SetText(files.FwWiFiUpdateFilename1);
    FFwWiFiUpdatePanel->FileEdit2()->SetText(files.FwWiFiUpdateFilename2);
    FLogoPanel->FileEdit()->SetText(files.LogoFilename);
}

TServiceFiles TServicePage::ServiceFiles() const
{
    // The fields go in the order ResetPage fills them: firmware, Wi-Fi 1, Wi-Fi 2, logo.
    return {FFwUpdatePanel->FileEdit()->Text(), FFwWiFiUpdatePanel->FileEdit1()->Text(),
            FFwWiFiUpdatePanel->FileEdit2()->Text(), FLogoPanel->FileEdit()->Text()};
}

void TServicePage::SaveState(TSettingsBatch &batch)
{
    ServiceFiles().Write(batch);
}
