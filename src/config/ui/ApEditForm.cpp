/*
 * Dialog that edits one Wi-Fi access point: SSID, password, a DHCP switch and four static
 * addresses. The caller loads a record with SetAccessPoint, runs the dialog and reads the result
 * with AccessPoint. OK passes the fields through NetParams::AccessPointRefusal and closes the
 * dialog only when nothing is refused; otherwise the refusal is shown through the dialog service.
 * Whenever the DHCP state is set, on load, on show or on a click, the static address fields are
 * made read-only or editable again.
 */
#include "config/ui/ApEditForm.h"

#include "common/widgets/FieldLabels.h"
#include "config/NetParams.h"
#include "config/ui/ParamWidgets.h"
#include "shell/DialogService.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/ParamField.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int MaxFieldLength = 50;

constexpr int FieldWidth = 220;

QLineEdit *NewEdit(QWidget *parent, const QString &name)
{
    return NewTextField(name, MaxFieldLength, FieldWidth, parent);
}

} // namespace

TApEditForm::TApEditForm(TDialogService &dialogs, QWidget *parent)
    : QDialog(parent), FDialogs(dialogs), FSsidEdit(NewEdit(this, u"SsidEdit"_s)),
      FPassEdit(NewEdit(this, u"PassEdit"_s)), FDhcpCB(new QCheckBox(u"DHCP"_s, this)),
      FIpEdit(NewEdit(this, u"IpEdit"_s)), FMaskEdit(NewEdit(this, u"MaskEdit"_s)),
      FGateEdit(NewEdit(this, u"GateEdit"_s)), FDnsEdit(NewEdit(this, u"DnsEdit"_s))
{
    setObjectName(u"ApEditForm"_s);
    setWindowTitle(u"Точка доступа"_s);
    FDhcpCB->setObjectName(u"DhcpCB"_s);
    connect(FDhcpCB, &QCheckBox::clicked, this, &TApEditForm::DhcpCBClick);

    auto *fields = new QGridLayout;
    const struct
    {
        QString Label;
        QLineEdit *Edit;
    } rows[] = {{u"SSID"_s, FSsidEdit},       {u"Пароль"_s, FPassEdit}, {u"IP адрес"_s, FIpEdit},
                {u"Маска"_s, FMaskEdit},      {u"Шлюз"_s, FGateEdit},   {u"DNS"_s, FDnsEdit}};
    int line = 0;
    for (const auto &row : rows) {
        // The DHCP box takes its own grid row just before the IP address, shifting the later rows
        // down by one: SSID 0, password 1, DHCP 2, IP 3, and so on to DNS at 6.
        if (row.Edit == FIpEdit)
            fields->addWidget(FDhcpCB, line++, 1);
        fields->addWidget(NewFieldLabel(row.Label, row.Edit, this), line, 0);
        fields->addWidget(row.Edit, line, 1);
        // Only the password row gets a third column: a button that toggles showing the password.
        if (row.Edit == FPassEdit) {
            QToolButton *show = NewShowPasswordButton(FPassEdit, u"ShowPassButton"_s);
            show->setParent(this);
            fields->addWidget(show, line, 2);
        }
        ++line;
    }

    LayOutOkCancel(this, fields, [this] { OkButtonClick(); });
}

void TApEditForm::SetAccessPoint(const TConfigAPParams &ap)
{
    FSsidEdit->setText(ap.SS_ID);
    FPassEdit->setText(ap.Pasw);
    FDhcpCB->setChecked(ap.DHCP);
    FIpEdit->setText(ap.IP);
    FMaskEdit->setText(ap.Mask);
    FGateEdit->setText(ap.Gate);
    FDnsEdit->setText(ap.DNS);
    // setChecked does not emit clicked, so the address fields' editable state is applied here
    // directly.
    DhcpCBClick();
}

TConfigAPParams TApEditForm::AccessPoint() const
{
    return {FSsidEdit->text(), FPassEdit->text(), FIpEdit->text(), FMaskEdit->text(),
            FGateEdit->text(), FDnsEdit->text(), FDhcpCB->isChecked()};
}

void TApEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The DHCP rule is applied again each time the dialog appears, and the SSID gets the focus
    // with its text selected, ready to be typed over.
    DhcpCBClick();
    FSsidEdit->selectAll();
    FSsidEdit->setFocus();
}

void TApEditForm::DhcpCBClick()
{
    // Under DHCP the static addresses stay visible but cannot be edited.
    const bool editable = !FDhcpCB->isChecked();
    for (QLineEdit *edit : {FIpEdit, FMaskEdit, FGateEdit, FDnsEdit})
        SetParamFieldEditable(edit, editable, true);
}

void TApEditForm::OkButtonClick()
{
    // The fields are checked as typed, untrimmed; a refusal keeps the dialog open for correction.
    if (!ShowRefusal(FDialogs, this, NetParams::AccessPointRefusal(AccessPoint())))
        accept();
}
