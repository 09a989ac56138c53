/*
 * Modal dialog that edits one register entry: name, address, port, connection password, login and
 * password. Execute fills the fields from an entry, runs the dialog, and copies the fields back
 * only when OK is pressed. OK, the connection test and the search each start with CheckFields. The
 * use each one passes decides which fields are trimmed and checked. On a failure a message is
 * shown and focus goes to the faulty field. The connection test runs the probe through the
 * application's waiter with a fresh protocol client. The search hands the entered address to the
 * find dialog and takes back only the IP that was chosen.
 */
#include "settings/dialogs/KktEditForm.h"

#include "common/widgets/Cursors.h"
#include "common/widgets/FieldLabels.h"
#include "common/widgets/PasswordWidgets.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "settings/KktProbe.h"
#include "settings/dialogs/DialogSupport.h"
#include "settings/dialogs/KktFindForm.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Caption for every message this dialog shows, errors included.
const QString InfoCaption = u"Информация"_s;

QLineEdit *NewEdit(QWidget *parent, const QString &name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// The probe and the search take the address and credentials only. The name is dropped, and
// ConnPass comes last in this order.
TKktAddress AddressOf(const TKktEntry &entry)
{
    return {entry.IP, entry.Port, entry.Login, entry.Pass, entry.ConnPass};
}

} // namespace

TKktEditForm::TKktEditForm(TAppServices services, QWidget *parent) : QDialog(parent), FServices(services)
{
    setWindowTitle(u"Параметры связи с ККТ"_s);
    setObjectName(u"KktEditForm"_s);

    FNameEdit = NewEdit(this, u"NameEdit"_s, 80);
    FIPEdit = NewEdit(this, u"IPEdit"_s, 50);
    FPortSpin = new QSpinBox(this);
    FPortSpin->setObjectName(u"PortSpin"_s);
    // Covers every TCP port number.
    FPortSpin->setRange(0, 65535);
    auto *searchButton = new QPushButton(u"Поиск ..."_s, this);
    searchButton->setObjectName(u"SearchButton"_s);
    // Keeps Enter from pressing this button, so Enter always reaches OK, the only default button.
    searchButton->setAutoDefault(false);
    connect(searchButton, &QPushButton::clicked, this, &TKktEditForm::SearchButtonClick);
    FConnPassEdit = AddPasswordField(u"ConnPassEdit"_s, u"ShowConnPassButton"_s);
    FLoginEdit = NewEdit(this, u"LoginEdit"_s, 50);
    FPassEdit = AddPasswordField(u"PassEdit"_s, u"ShowPassButton"_s);

    auto *fields = new QGridLayout;
    fields->addWidget(NewFieldLabel(u"Наименование ККТ"_s, FNameEdit, this), 0, 0, 1, 3);
    fields->addWidget(FNameEdit, 1, 0, 1, 3);
    fields->addWidget(NewFieldLabel(u"IP адрес"_s, FIPEdit, this), 2, 0);
    fields->addWidget(NewFieldLabel(u"TCP порт"_s, FPortSpin, this), 2, 1);
    fields->addWidget(FIPEdit, 3, 0);
    fields->addWidget(FPortSpin, 3, 1);
    fields->addWidget(searchButton, 3, 2);
    fields->addWidget(NewFieldLabel(u"Пароль на связь"_s, FConnPassEdit, this), 4, 0, 1, 3);
    fields->addWidget(FConnPassEdit, 5, 0, 1, 2);
    // Finds the show-password button by the name given to AddPasswordField. If the names did not
    // match, the lookup would return null.
    fields->addWidget(findChild<QToolButton *>(u"ShowConnPassButton"_s), 5, 2);
    fields->addWidget(NewFieldLabel(u"Логин пользователя ККТ"_s, FLoginEdit, this), 6, 0, 1, 3);
    fields->addWidget(FLoginEdit, 7, 0, 1, 3);
    fields->addWidget(NewFieldLabel(u"Пароль пользователя ККТ"_s, FPassEdit, this), 8, 0, 1, 3);
    fields->addWidget(FPassEdit, 9, 0, 1, 2);
    fields->addWidget(findChild<QToolButton *>(u"ShowPassButton"_s), 9, 2);
    fields->setColumnMinimumWidth(0, 200);

    auto *checkButton = new QPushButton(u"Проверить связь"_s, this);
    checkButton->setObjectName(u"CheckConnButton"_s);
    checkButton->setAutoDefault(false);
    connect(checkButton, &QPushButton::clicked, this, &TKktEditForm::CheckConnButtonClick);
    auto *okButton = new QPushButton(u"OK"_s, this);
    okButton->setObjectName(u"OkButton"_s);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TKktEditForm::OkButtonClick);
    auto *cancelButton = new QPushButton(u"Отмена"_s, this);
    cancelButton->setObjectName(u"CancelButton"_s);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(checkButton);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Created once as a child of this dialog and reused for every search.
    FFindForm = new TKKtFindForm(this);
}

QLineEdit *TKktEditForm::AddPasswordField(const QString &name, const QString &buttonName)
{
    QLineEdit *edit = NewEdit(this, name, 50);
    // In clear only while the mouse button is held down on it.
    NewShowPasswordButton(edit, buttonName, this);
    return edit;
}

bool TKktEditForm::Execute(TKktEntry &entry)
{
    SetEntry(entry);
    CentreOver(this, parentWidget() ? parentWidget()->window() : nullptr);
    // On Cancel the caller's entry is left as it was.
    if (exec() != Accepted)
        return false;
    entry = Entry();
    return true;
}

void TKktEditForm::SetEntry(const TKktEntry &entry)
{
    FNameEdit->setText(entry.Name);
    FIPEdit->setText(entry.IP);
    FPortSpin->setValue(entry.Port);
    FConnPassEdit->setText(entry.ConnPass);
    FLoginEdit->setText(entry.Login);
    FPassEdit->setText(entry.Pass);
}

TKktEntry TKktEditForm::Entry() const
{
    // Initialiser order must follow TKktEntry's members: Name, IP, Port, ConnPass, Login, Pass.
    // This is not the order used in AddressOf.
    return {FNameEdit->text(), FIPEdit->text(), FPortSpin->value(), FConnPassEdit->text(), FLoginEdit->text(),
            FPassEdit->text()};
}

void TKktEditForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Selects the whole name so that typing replaces it.
    FNameEdit->selectAll();
    FNameEdit->setFocus();
}

QWidget *TKktEditForm::Field(TKktField field) const
{
    switch (field) {
    case kfName: return FNameEdit;
    case kfIP: return FIPEdit;
    case kfPort: return FPortSpin;
    case kfConnPass: return FConnPassEdit;
    case kfLogin: return FLoginEdit;
    case kfPass: return FPassEdit;
    }
    // Reached only for a value outside the listed fields.
    return nullptr;
}

bool TKktEditForm::CheckFields(TKktEntryUse use, TKktEntry &entry)
{
    entry = Entry();
    TKktEntryCheck::Trim(entry, use);
    // The name is trimmed and put back only for OK. The test and the search leave it as typed.
    if (use == euAccept)
        FNameEdit->setText(entry.Name);
    // Puts the trimmed values back so the user sees exactly what will be checked and used.
    FIPEdit->setText(entry.IP);
    FConnPassEdit->setText(entry.ConnPass);
    FLoginEdit->setText(entry.Login);
    FPassEdit->setText(entry.Pass);

    const auto fault = TKktEntryCheck::Check(entry, use);
    if (!fault)
        return true;
    FServices.Dialogs->ShowMessage(InfoCaption, fault->Message, miError);
    QWidget *field = Field(fault->Field);
    field->setFocus();
    // For a search, the whole bad IP is selected so it can be retyped at once.
    if (fault->Field == kfIP && use == euSearch)
        FIPEdit->selectAll();
    return false;
}

void TKktEditForm::OkButtonClick()
{
    TKktEntry entry;
    if (CheckFields(euAccept, entry))
        accept();
}

void TKktEditForm::CheckConnButtonClick()
{
    TKktEntry entry;
    if (!CheckFields(euConnectionTest, entry))
        return;
    TBusyCursor cursor;
    TKktProbeResult result;
    // The lambda captures entry and result by reference, and result is read right after Run
    // returns.
    FServices.Waiter->Run([&] {
        // A new client for each test, so no connection state carries over between tests.
        TQZFRZorv740Protocol client; // without trace
        result = TKktProbe::Run(client, AddressOf(entry));
        return true;
    });
    // Restored before the message box, so the message is not shown under a busy cursor.
    cursor.Restore();
    // Only a register that was fully identified counts as success. Any earlier stage is reported
    // as an error.
    FServices.Dialogs->ShowMessage(InfoCaption, TKktProbe::ResultText(result),
                                   result.Stage == TKktProbeResult::psIdentified ? miInformation : miError);
}

void TKktEditForm::SearchButtonClick()
{
    TKktEntry entry;
    if (!CheckFields(euSearch, entry))
        return;
    // Only the IP is replaced; the port and the passwords stay as entered. Cancelling the search
    // leaves the field unchanged.
    if (FFindForm->Execute(AddressOf(entry)))
        FIPEdit->setText(FFindForm->IP());
}
