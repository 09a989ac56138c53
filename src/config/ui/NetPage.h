/*
 * Declares the network interfaces page, whose read and write buttons hand off to the base page's
 * ReadPage and WritePage. The access points are kept in FAps and redrawn by ShowAps. Each DHCP
 * check box reapplies the DHCP rule to its own interface's panel.
 */
#pragma once

#include "config/NetParams.h"
#include "config/ui/ConfigPage.h"

class QGroupBox;
class QTableWidget;
class TApEditForm;

// "Сетевые интерфейсы": the active interface, the Ethernet and USB/RNDIS
// addresses and the Wi-Fi access points. No defaults.
class TNetPage final : public TConfigPage
{
public:
    explicit TNetPage(TShell &shell);

private:
    void ParamNetReadButtonClick() { ReadPage(); }
    void ParamNetWriteButtonClick() { WritePage(); }
    void ParamNetActiveInterfaceComboChange();
    void ParamNetEthernetDhcpEnabledCBClick() { ApplyDhcpRule(NetParams::niEthernet); }
    void ParamNetRndisDhcpEnabledCBClick() { ApplyDhcpRule(NetParams::niRndis); }
    void AddApButtonClick();
    void EditApButtonClick();
    void DeleteApButtonClick();
    // MoveAp takes a signed step: -1 moves the selected access point up and 1 moves it down.
    void ApMoveUpButtonClick() { MoveAp(-1); }
    void ApMoveDownButtonClick() { MoveAp(1); }
    void ApListDBGridDblClick();

    std::optional<QString> PrepareWrite() override;
    // Left empty, so the defaults step puts no values on this page.
    void ShowDefaults() override {}
    void ShowRecord(const TConfigParams &record) override;
    void CollectRecord(TConfigParams &record) override;
    void SetLocked(bool locked) override;

    QGroupBox *NewAddressPanel(NetParams::TInterface panel, const QString &caption);
    QGroupBox *NewApPanel();
    // Under DHCP the panel's addresses are shown but cannot be edited.
    void ApplyDhcpRule(NetParams::TInterface panel);
    void ShowAps(int currentRow);
    bool EditAp(TConfigAPParams &ap);
    void MoveAp(int step);

    QList<TConfigAPParams> FAps;
    QGroupBox *FPanels[3];
    QTableWidget *FApListDBGrid = nullptr;
    QList<QPushButton *> FApButtons;
    QPushButton *FEditApButton = nullptr;
    TApEditForm *FApEditForm = nullptr;
};
