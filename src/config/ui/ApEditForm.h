/*
 * Declares the access-point dialog, which holds the dialog service used to report refusals and the
 * edit widgets it reads back on OK.
 */
#pragma once

#include "protocol/ConfigRecords.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class TDialogService;

// "Точка доступа": one Wi-Fi access point the register may join.
class TApEditForm final : public QDialog
{
public:
    TApEditForm(TDialogService &dialogs, QWidget *parent);

    void SetAccessPoint(const TConfigAPParams &ap);
    TConfigAPParams AccessPoint() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OkButtonClick();
    void DhcpCBClick();

    // Held by reference, so the service must outlive the dialog.
    TDialogService &FDialogs;
    QLineEdit *FSsidEdit;
    QLineEdit *FPassEdit;
    QCheckBox *FDhcpCB;
    QLineEdit *FIpEdit;
    QLineEdit *FMaskEdit;
    QLineEdit *FGateEdit;
    QLineEdit *FDnsEdit;
};
