// The network interfaces page and the access-point dialog against the
// stand-in register.
#include "ConfigFixture.h"

#include <QGroupBox>
#include <QTableWidget>

namespace {

using namespace Qt::Literals::StringLiterals;

using TNetPageTest = TConfigPageTest;

// Returns a script that runs when the access-point dialog opens. If seen is given, it first
// records the dialog's starting texts, the DHCP state and whether the IP field is locked. It then
// fills SSID and password, clicks DHCP only when its state differs from dhcp, and presses OK. The
// lambda copies the seen pointer, so the list must outlive the dialog.
TScriptedDialogs::TDialogScript FillAp(const QString &ssid, const QString &password, bool dhcp,
                                       QStringList *seen = nullptr)
{
    return [=](QDialog &dialog) {
        const auto edit = [&dialog](const char *name) { return dialog.findChild<QLineEdit *>(QLatin1String(name)); };
        auto *dhcpBox = dialog.findChild<QCheckBox *>(u"DhcpCB"_s);
        if (seen)
            *seen = {edit("SsidEdit")->text(), edit("PassEdit")->text(), edit("IpEdit")->text(),
                     edit("MaskEdit")->text(), edit("GateEdit")->text(), edit("DnsEdit")->text(),
                     dhcpBox->isChecked() ? u"dhcp"_s : u"static"_s,
                     edit("IpEdit")->isReadOnly() ? u"locked"_s : u"editable"_s};
        edit("SsidEdit")->setText(ssid);
        edit("PassEdit")->setText(password);
        if (dhcpBox->isChecked() != dhcp)
            dhcpBox->click();
        dialog.findChild<QPushButton *>(u"OkButton"_s)->click();
    };
}

// Collects one column's texts from top row to bottom.
QStringList Column(QTableWidget *grid, int column)
{
    QStringList cells;
    for (int row = 0; row < grid->rowCount(); ++row)
        cells.append(grid->item(row, column)->text());
    return cells;
}

// Before a read, the interface combo is disabled and the Ethernet panel is hidden. This page has
// no defaults button at all.
TEST_F(TNetPageTest, ReadShowsTheActiveInterfacePanelAndTheDhcpRule)
{
    auto *combo = Find<QComboBox>(u"ParamNetActiveInterfaceCombo"_s);
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>(u"ParamNetEthernetIPEdit"_s)->isVisibleTo(Form->Page(ptParamsNet)));
    EXPECT_EQ(Form->findChild<QPushButton *>(u"ParamNetDefaultButton"_s), nullptr);

    // After the read, the active interface chooses the panel: Ethernet shows its fields and hides
    // the access-point grid.
    Click(u"ParamNetReadButton"_s);
    EXPECT_EQ(combo->currentText(), u"Ethernet"_s);
    EXPECT_TRUE(Find<QLineEdit>(u"ParamNetEthernetIPEdit"_s)->isVisibleTo(Form->Page(ptParamsNet)));
    EXPECT_FALSE(Find<QTableWidget>(u"ApListDBGrid"_s)->isVisibleTo(Form->Page(ptParamsNet)));
    EXPECT_EQ(Find<QLineEdit>(u"ParamNetEthernetIPEdit"_s)->text(), u"192.168.1.120"_s);
    EXPECT_FALSE(Find<QLineEdit>(u"ParamNetEthernetIPEdit"_s)->isReadOnly());

    // Turning DHCP on locks the IP field. Choosing index 1 swaps the Ethernet panel for the grid.
    Find<QCheckBox>(u"ParamNetEthernetDhcpEnabledCB"_s)->click();
    EXPECT_TRUE(Find<QLineEdit>(u"ParamNetEthernetIPEdit"_s)->isReadOnly());
    combo->setCurrentIndex(1);
    EXPECT_TRUE(Find<QTableWidget>(u"ApListDBGrid"_s)->isVisibleTo(Form->Page(ptParamsNet)));
    EXPECT_FALSE(Find<QLineEdit>(u"ParamNetEthernetIPEdit"_s)->isVisibleTo(Form->Page(ptParamsNet)));
}

TEST_F(TNetPageTest, AccessPointsAddEditMoveDeleteAndWriteInTableOrder)
{
    Click(u"ParamNetReadButton"_s);
    auto *grid = Find<QTableWidget>(u"ApListDBGrid"_s);
    ASSERT_EQ(grid->rowCount(), 1);

    QStringList seen;
    // A new access point opens with empty SSID and password, fixed default addresses, and DHCP on
    // with the IP locked. The SSID typed with spaces is stored trimmed.
    Dialogs.DialogScripts = {FillAp(u" Склад "_s, u"12345678"_s, true, &seen)};
    Click(u"AddApButton"_s);
    EXPECT_EQ(seen, QStringList({{}, {}, u"192.168.0.1"_s, u"255.255.255.0"_s, u"192.168.0.1"_s, u"192.168.0.1"_s,
                                 u"dhcp"_s, u"locked"_s}));
    EXPECT_EQ(Column(grid, 0), QStringList({u"Romashka-WiFi"_s, u"Склад"_s}));
    // Column 2 holds the DHCP check and column 3 the address.
    EXPECT_EQ(grid->item(1, 3)->text(), QString()); // under DHCP the address is not shown
    EXPECT_EQ(grid->item(1, 2)->checkState(), Qt::Checked);

    Dialogs.DialogScripts = {FillAp(u"Склад"_s, u"12345678"_s, false, &seen)};
    // The edit acts on the row just added. Turning DHCP off makes its address appear in column 3.
    Click(u"EditApButton"_s);
    EXPECT_EQ(grid->item(1, 3)->text(), u"192.168.0.1"_s);

    // Moving down from the last row and up from the first change nothing. A move up carries the
    // selection with the row.
    Click(u"ApMoveDownButton"_s); // the last row stays
    EXPECT_EQ(Column(grid, 0), QStringList({u"Romashka-WiFi"_s, u"Склад"_s}));
    Click(u"ApMoveUpButton"_s);
    EXPECT_EQ(Column(grid, 0), QStringList({u"Склад"_s, u"Romashka-WiFi"_s}));
    EXPECT_EQ(grid->currentRow(), 0);
    Click(u"ApMoveUpButton"_s);
    EXPECT_EQ(Column(grid, 0), QStringList({u"Склад"_s, u"Romashka-WiFi"_s}));

    Find<QComboBox>(u"ParamNetActiveInterfaceCombo"_s)->setCurrentIndex(1);
    // The RNDIS IP is trimmed as well, and the access points are written in table order.
    Find<QLineEdit>(u"ParamNetRndisIPEdit"_s)->setText(u" 10.7.0.1 "_s);
    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamNetWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts()[0], u"Записать в ККТ параметры сетевых интерфейсов?"_s);
    const TConfigNetOptions net = RegisterConfig(csNet).Net;
    EXPECT_EQ(net.CurrentInterface, 1);
    ASSERT_EQ(net.APs.size(), 2);
    EXPECT_EQ(net.APs[0], (TConfigAPParams{u"Склад"_s, u"12345678"_s, u"192.168.0.1"_s, u"255.255.255.0"_s,
                                           u"192.168.0.1"_s, u"192.168.0.1"_s, false}));
    EXPECT_EQ(net.APs[1].SS_ID, u"Romashka-WiFi"_s);
    EXPECT_EQ(net.Rndis.IP, u"10.7.0.1"_s);
    const TJsonValue file = RegisterJson(csNet);
    // hostname and the Ethernet mtu have no fields on the page and stay in the file.
    EXPECT_EQ(file["netcfg"]["hostname"], "zorv740");
    EXPECT_EQ(file["netcfg"]["eth"]["mtu"], 1500);

    Dialogs.Messages.clear();
    grid->setCurrentCell(0, 0);
    // Deleting an access point asks no question. The last remaining one cannot be deleted, and the
    // refusal leaves the row in place.
    Click(u"DeleteApButton"_s);
    EXPECT_TRUE(Dialogs.Messages.isEmpty());
    EXPECT_EQ(Column(grid, 0), QStringList({u"Romashka-WiFi"_s}));
    Click(u"DeleteApButton"_s);
    EXPECT_EQ(Dialogs.Texts(), QStringList{u"Должна быть указана хотя бы одна точка доступа"_s});
    EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(TNetPageTest, WriteRefusesAnInterfaceThatCannotWork)
{
    // The file is emptied of access points before the read. Each write below is refused before
    // confirmation, which is why no answers are queued.
    ChangeRegisterFile(csNet, [](TJsonValue &json) { json["netcfg"]["ap"] = TJsonValue::array(); });
    Click(u"ParamNetReadButton"_s);
    auto *combo = Find<QComboBox>(u"ParamNetActiveInterfaceCombo"_s);
    combo->setCurrentIndex(1);
    Click(u"ParamNetWriteButton"_s);
    combo->setCurrentIndex(2);
    // The first three refusals are: index 1 with no access point, index 2 with no gateway, and a
    // gateway equal to the RNDIS IP.
    Click(u"ParamNetWriteButton"_s); // RNDIS without a gateway
    Find<QLineEdit>(u"ParamNetRndisGateEdit"_s)->setText(u"192.168.7.1"_s);
    Find<QLineEdit>(u"ParamNetRndisDNSEdit"_s)->setText(u"192.168.7.1"_s);
    Click(u"ParamNetWriteButton"_s);
    // Ethernet with its DNS cleared is refused.
    combo->setCurrentIndex(0);
    Find<QLineEdit>(u"ParamNetEthernetDNSEdit"_s)->clear();
    Click(u"ParamNetWriteButton"_s);
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({u"Должна быть указана хотя бы одна точка доступа"_s, u"Не указан шлюз для RNDIS"_s,
                           u"IP-адрес шлюза и IP-адрес ККТ в параметрах USB/RNDIS не должны быть одинаковыми"_s,
                           u"Не указан DNS для Ethernet"_s}));
    EXPECT_EQ(WriteFileRequests(), 0);

    // Ethernet under DHCP with empty addresses and no access point: written.
    Find<QCheckBox>(u"ParamNetEthernetDhcpEnabledCB"_s)->click();
    Dialogs.Answers = {daOk, daNo};
    Click(u"ParamNetWriteButton"_s);
    EXPECT_EQ(WriteFileRequests(), 1);
    EXPECT_TRUE(RegisterJson(csNet)["netcfg"]["ap"].empty());
    EXPECT_TRUE(RegisterConfig(csNet).Net.Ethernet.DHCP);
}

TEST_F(TNetPageTest, AccessPointDialogRefusesEmptyFieldsInOrder)
{
    Click(u"ParamNetReadButton"_s);
    // Each OK press here checks one field in the order SSID, password, mask and refuses the first
    // empty one. The dialog stays open, with the result Rejected, until Cancel.
    Dialogs.DialogScripts = {[](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Точка доступа"_s);
        auto *ok = dialog.findChild<QPushButton *>(u"OkButton"_s);
        ok->click();
        dialog.findChild<QLineEdit *>(u"SsidEdit"_s)->setText(u"Сеть"_s);
        ok->click();
        dialog.findChild<QLineEdit *>(u"PassEdit"_s)->setText(u"pw"_s);
        // Turning DHCP off unlocks the IP field, so the mask is checked; a cleared mask is
        // refused.
        dialog.findChild<QCheckBox *>(u"DhcpCB"_s)->click();
        EXPECT_FALSE(dialog.findChild<QLineEdit *>(u"IpEdit"_s)->isReadOnly());
        dialog.findChild<QLineEdit *>(u"MaskEdit"_s)->clear();
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.findChild<QPushButton *>(u"CancelButton"_s)->click();
    }};
    Click(u"AddApButton"_s);
    EXPECT_EQ(Dialogs.Texts(),
              QStringList({u"Не указана SSID"_s, u"Не указан пароль"_s, u"Не указана маска подсети"_s}));
    // The cancelled dialog adds nothing to the grid.
    EXPECT_EQ(Find<QTableWidget>(u"ApListDBGrid"_s)->rowCount(), 1);
}

} // namespace
