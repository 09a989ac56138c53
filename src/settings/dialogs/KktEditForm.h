#pragma once

#include "settings/KktEntryCheck.h"
#include "settings/KktList.h"
#include "shell/AppServices.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;
class TKKtFindForm;

// "Параметры связи с ККТ": one register entry, with a connection test and
// the search for registers on the network.
class TKktEditForm final : public QDialog
{
public:
    explicit TKktEditForm(TAppServices services, QWidget *parent = nullptr);

    // Centred over the parent and shown with the entry; on OK the entry
    // takes the edited values.
    bool Execute(TKktEntry &entry);

    void SetEntry(const TKktEntry &entry);
    TKktEntry Entry() const;
    TKKtFindForm *FindForm() const { return FFindForm; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *AddPasswordField(const QString &name, const QString &buttonName);
    // Trims the fields the use checks and puts them back; on a failure the
    // message is shown and the field gets the focus.
    bool CheckFields(TKktEntryUse use, TKktEntry &entry);
    QWidget *Field(TKktField field) const;

    void OkButtonClick();
    void CheckConnButtonClick();
    void SearchButtonClick();

    TAppServices FServices;
    QLineEdit *FNameEdit = nullptr;
    QLineEdit *FIPEdit = nullptr;
    QSpinBox *FPortSpin = nullptr;
    QLineEdit *FConnPassEdit = nullptr;
    QLineEdit *FLoginEdit = nullptr;
    QLineEdit *FPassEdit = nullptr;
    TKKtFindForm *FFindForm = nullptr;
};
