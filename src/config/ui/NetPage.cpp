/*
 * Builds the network interfaces page: a combo for the active interface, address panels for
 * Ethernet and USB/RNDIS, and a grid of Wi-Fi access points with add, edit, delete and move
 * buttons. Only the panel matching the combo's index is visible. The access points live in FAps,
 * filled from the record by ShowRecord, edited through one reused TApEditForm and put back by
 * CollectRecord before the csNet write. Locking empties the list and disables its buttons. A
 * checked DHCP box on an address panel makes that panel's addresses read-only.
 */
#include "config/ui/NetPage.h"

#include "common/widgets/FieldLabels.h"
#include "config/ui/ApEditForm.h"
#include "config/ui/ParamWidgets.h"
#include "settings/dialogs/DialogSupport.h"
#include "shell/DialogService.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/ParamField.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace NetParams;

namespace {

// The grid column whose cells show DHCP, passed to FillParamGrid together with one flag per row.
constexpr int DhcpColumn = 2;

TConfigPageSpec Spec()
{
    // There is no DefaultQuestion, so this page has no defaults button. csNet is written without
    // merging, so the access points must all come from FAps through CollectRecord.
    return {.Tag = ptParamsNet, .Name = u"Page_Params_Net"_s, .Header = u"Параметры ККТ - Сетевые интерфейсы"_s,
            .ButtonPrefix = u"ParamNet"_s, .ReadSections = {csNet}, .WriteSteps = {{csNet}}, .Fields = Fields(),
            .SuccessText = u"Параметры сетевых интерфейсов успешно записаны."_s};
}

} // namespace

TNetPage::TNetPage(TShell &shell) : TConfigPage(shell, Spec())
{
    auto *active = new QGroupBox(this);
    auto *activeRow = new QHBoxLayout(active);
    QWidget *combo = Field(InterfaceField);
    activeRow->addWidget(NewFieldLabel(u"Активный интерфейс"_s, combo, active));
    combo->setMinimumWidth(180);
    activeRow->addWidget(combo);
    activeRow->addStretch(1);
    Body()->addWidget(active);

    FPanels[niEthernet] = NewAddressPanel(niEthernet, u"Параметры Ethernet"_s);
    FPanels[niWiFi] = NewApPanel();
    FPanels[niRndis] = NewAddressPanel(niRndis, u"Параметры USB/RNDIS"_s);
    // The Wi-Fi panel gets stretch 1 so the grid takes the spare height, while the address panels
    // keep their size.
    for (QGroupBox *panel : FPanels)
        Body()->addWidget(panel, panel == FPanels[niWiFi] ? 1 : 0);
    Body()->addStretch(0);

    connect(static_cast<QComboBox *>(combo), &QComboBox::currentIndexChanged, this,
            &TNetPage::ParamNetActiveInterfaceComboChange);
    // Only clicked is connected for the DHCP boxes, and values set by ShowValues do not emit it.
    // For that reason ShowRecord applies the DHCP rule itself after a read.
    connect(static_cast<QCheckBox *>(Field(DhcpField(niEthernet))), &QCheckBox::clicked, this,
            &TNetPage::ParamNetEthernetDhcpEnabledCBClick);
    connect(static_cast<QCheckBox *>(Field(DhcpField(niRndis))), &QCheckBox::clicked, this,
            &TNetPage::ParamNetRndisDhcpEnabledCBClick);
    connect(ReadButton(), &QPushButton::clicked, this, &TNetPage::ParamNetReadButtonClick);
    connect(WriteButton(), &QPushButton::clicked, this, &TNetPage::ParamNetWriteButtonClick);
    AddPageButtons();
}

QGroupBox *TNetPage::NewAddressPanel(TInterface panel, const QString &caption)
{
    auto *box = new QGroupBox(caption, this);
    auto *grid = new QGridLayout(box);
    const QStringList labels{u"IP адрес"_s, u"Маска"_s, u"Шлюз"_s, u"DNS"_s};
    const QStringList fields = AddressFields(panel);
    // labels has four entries and is indexed by the same i, so AddressFields must give at most
    // four names, in the order IP, mask, gateway, DNS.
    for (int i = 0; i < fields.size(); ++i) {
        grid->addWidget(NewFieldLabel(labels[i], Field(fields[i]), box), i, 0);
        Field(fields[i])->setMinimumWidth(200);
        grid->addWidget(Field(fields[i]), i, 1);
    }
    auto *dhcp = static_cast<QCheckBox *>(Field(DhcpField(panel)));
    dhcp->setText(u"DHCP"_s);
    // The DHCP box sits beside the IP row, and column 3 takes the spare width.
    grid->addWidget(dhcp, 0, 2);
    grid->setColumnStretch(3, 1);
    return box;
}

QGroupBox *TNetPage::NewApPanel()
{
    auto *box = new QGroupBox(u"WiFi точки доступа"_s, this);
    FApListDBGrid = NewParamGrid(u"ApListDBGrid"_s, {u"  SSID"_s, u"  Пароль"_s, u"  DHCP"_s, u"  IP"_s,
                                                      u"  Маска"_s, u"  Шлюз"_s, u"  DNS"_s});
    FApListDBGrid->setAccessibleName(box->title());
    FitColumnsToWidth(FApListDBGrid, {5, 3, 2, 4, 4, 4, 4});
    connect(FApListDBGrid, &QTableWidget::cellDoubleClicked, this, &TNetPage::ApListDBGridDblClick);

    const struct
    {
        QString Name;
        QString Caption;
        void (TNetPage::*Click)();
    } buttons[] = {
        {u"AddApButton"_s, u"Добавить"_s, &TNetPage::AddApButtonClick},
        {u"EditApButton"_s, u"Изменить"_s, &TNetPage::EditApButtonClick},
        {u"DeleteApButton"_s, u"Удалить"_s, &TNetPage::DeleteApButtonClick},
        {u"ApMoveUpButton"_s, QString(), &TNetPage::ApMoveUpButtonClick},
        {u"ApMoveDownButton"_s, QString(), &TNetPage::ApMoveDownButtonClick},
    };
    auto *column = new QVBoxLayout;
    for (const auto &spec : buttons) {
        QPushButton *button = NewPageButton(spec.Name, spec.Caption);
        connect(button, &QPushButton::clicked, this, spec.Click);
        FApButtons.append(button);
        column->addWidget(button);
    }
    // These indexes follow the buttons table: 1 is edit, 3 is up and 4 is down.
    FApButtons[3]->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    FApButtons[4]->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // Icons only: their names for screen readers and as tool tips.
    SetUnlabelledName(FApButtons[3], u"Переместить точку доступа вверх"_s);
    SetUnlabelledName(FApButtons[4], u"Переместить точку доступа вниз"_s);
    // The edit button is kept so a double-click can check its enabled state before editing.
    FEditApButton = FApButtons[1];
    column->addStretch(1);
    auto *row = new QHBoxLayout(box);
    row->addWidget(FApListDBGrid, 1);
    row->addLayout(column);
    return box;
}

void TNetPage::SetLocked(bool locked)
{
    if (locked) {
        // Clearing on lock keeps one register's access points from reaching another. ShowAps(-1)
        // selects no row, and the combo handler hides every panel, because Lock has already set
        // the combo to -1.
        FAps.clear();
        ShowAps(-1);
        ParamNetActiveInterfaceComboChange();
    }
    for (QPushButton *button : std::as_const(FApButtons))
        button->setEnabled(!locked);
}

void TNetPage::ParamNetActiveInterfaceComboChange()
{
    const int active = static_cast<QComboBox *>(Field(InterfaceField))->currentIndex();
    for (QGroupBox *panel : FPanels)
        panel->hide();
    // Index -1 after a lock, or any value outside niEthernet to niRndis, leaves every panel
    // hidden.
    if (active >= niEthernet && active <= niRndis)
        FPanels[active]->show();
}

void TNetPage::ApplyDhcpRule(TInterface panel)
{
    const bool editable = !static_cast<QCheckBox *>(Field(DhcpField(panel)))->isChecked();
    for (const QString &name : AddressFields(panel))
        SetParamFieldEditable(Field(name), editable, true);
}

void TNetPage::ShowRecord(const TConfigParams &record)
{
    // The panel is re-selected in case the combo's index did not change. DHCP boxes set by
    // ShowValues emit no clicked signal, so each panel's editable state is applied here.
    ParamNetActiveInterfaceComboChange();
    ApplyDhcpRule(niEthernet);
    ApplyDhcpRule(niRndis);
    FAps = record.Net.APs;
    // Row 0 is selected so edit and delete have a target; with an empty list no row is selected.
    ShowAps(0);
}

void TNetPage::CollectRecord(TConfigParams &record)
{
    record.Net.APs = FAps;
}

std::optional<QString> TNetPage::PrepareWrite()
{
    // The trimmed addresses are shown back, so the user sees the values that are checked and
    // written. The number of access points is part of the check.
    const TParamValues values = TrimAddresses(Values());
    ShowValues(values);
    if (Refuse(WriteRefusal(values, FAps.size())))
        return std::nullopt;
    return ConfirmText();
}

void TNetPage::ShowAps(int currentRow)
{
    QList<QStringList> rows;
    QList<bool> flags;
    for (const TConfigAPParams &ap : std::as_const(FAps)) {
        rows.append(AccessPointCells(ap, HiddenPassword(this)));
        flags.append(ap.DHCP);
    }
    FillParamGrid(FApListDBGrid, rows, DhcpColumn, flags);
    // Out-of-range rows, such as -1, or 0 on an empty list, select nothing here.
    if (currentRow >= 0 && currentRow < FAps.size())
        FApListDBGrid->setCurrentCell(currentRow, 0);
}

bool TNetPage::EditAp(TConfigAPParams &ap)
{
    // The form is made on first use and reused afterwards; SetAccessPoint reloads every field each
    // time.
    if (!FApEditForm)
        FApEditForm = new TApEditForm(*Shell().Services().Dialogs, Shell().Window());
    FApEditForm->SetAccessPoint(ap);
    CentreOver(FApEditForm, Shell().Window());
    const bool accepted = Shell().Services().Dialogs->ExecDialog(*FApEditForm);
    if (accepted)
        ap = Trimmed(FApEditForm->AccessPoint());
    FApListDBGrid->setFocus();
    return accepted;
}

void TNetPage::AddApButtonClick()
{
    TConfigAPParams ap = NewAccessPoint();
    if (!EditAp(ap))
        return;
    FAps.append(ap);
    // The new access point, appended last, becomes the selected row.
    ShowAps(int(FAps.size()) - 1);
}

void TNetPage::EditApButtonClick()
{
    const int row = FApListDBGrid->currentRow();
    if (row < 0 || row >= FAps.size())
        return;
    // A copy is edited, so a cancel leaves FAps untouched.
    TConfigAPParams ap = FAps[row];
    if (!EditAp(ap))
        return;
    FAps[row] = ap;
    ShowAps(row);
}

void TNetPage::DeleteApButtonClick()
{
    const int row = FApListDBGrid->currentRow();
    if (row < 0 || row >= FAps.size())
        return;
    // The last remaining access point cannot be deleted, so the list always keeps at least one.
    if (FAps.size() == 1) {
        Shell().Services().Dialogs->ShowMessage(u"Информация"_s, u"Должна быть указана хотя бы одна точка доступа"_s,
                                                miError);
        return;
    }
    FAps.removeAt(row);
    // Selects the row that moved up into the gap, or the new last row when the last one was
    // deleted. Deleting row 2 of 3 gives min(2, 1) = 1; deleting row 0 of 3 gives 0.
    ShowAps(std::min(row, int(FAps.size()) - 1));
    FApListDBGrid->setFocus();
}

void TNetPage::MoveAp(int step)
{
    const int row = FApListDBGrid->currentRow();
    const int target = row + step;
    // A move past either end does nothing: from row 0 with step -1 the target is -1, which is out
    // of range.
    if (row < 0 || row >= FAps.size() || target < 0 || target >= FAps.size())
        return;
    FAps.swapItemsAt(row, target);
    ShowAps(target);
}

void TNetPage::ApListDBGridDblClick()
{
    // On a locked page the edit button is disabled, so a double-click there does nothing.
    if (FEditApButton->isEnabled())
        EditApButtonClick();
}
