/*
 * Two small modal dialogs share one OK/Cancel button box. The box wires only Cancel to reject, so
 * each form connects OK itself: the receipt search form validates before accepting, and the input
 * query accepts directly. Callers call Prepare before showing a form and read its fields or Value
 * afterwards.
 */
#include "receipts/ui/CheckIDForm.h"

#include "common/widgets/FieldLabels.h"
#include "shell/DialogService.h"
#include "shell/ui/Shell.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// OK is the default button, so Enter in a field reaches the accepted signal.
QDialogButtonBox *OkCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"OkButton"_s);
    ok->setDefault(true);
    buttons->addButton(u"Отмена"_s, QDialogButtonBox::RejectRole)->setObjectName(u"CancelButton"_s);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace

TCheckIDForm::TCheckIDForm(TShell &shell)
    : QDialog(shell.Window()), FShell(shell), FCheckIDEdit(new QLineEdit(this)), FDepthSpin(new QSpinBox(this))
{
    setObjectName(u"CheckIDForm"_s);
    setWindowTitle(u"Поиск чека"_s);
    FCheckIDEdit->setObjectName(u"CheckIDEdit"_s);
    FDepthSpin->setObjectName(u"DepthSpin"_s);
    // Prepare never touches the depth, so a value entered once, starting from 150, carries into
    // later showings of the same form.
    FDepthSpin->setRange(1, 999999999);
    FDepthSpin->setValue(150);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewFieldLabel(u"Идентификатор чека"_s, FCheckIDEdit, this));
    layout->addWidget(FCheckIDEdit);
    layout->addWidget(NewFieldLabel(u"Глубина поиска (чеков)"_s, FDepthSpin, this));
    layout->addWidget(FDepthSpin);
    QDialogButtonBox *buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OkButtonClick(); });
    layout->addWidget(buttons);
    setFixedSize(360, sizeHint().height());
}

void TCheckIDForm::Prepare(const QString &checkID)
{
    FCheckIDEdit->setText(checkID);
    FCheckIDEdit->selectAll();
    FCheckIDEdit->setFocus();
}

void TCheckIDForm::OkButtonClick()
{
    // The trimmed text is written back, so a caller reading CheckIDEdit after accept gets it
    // without surrounding spaces. An identifier of spaces only counts as empty, shows an error and
    // leaves the dialog open.
    FCheckIDEdit->setText(FCheckIDEdit->text().trimmed());
    if (FCheckIDEdit->text().isEmpty()) {
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, u"Не введен ID чека"_s, miError);
        return;
    }
    accept();
}

TInputQueryForm::TInputQueryForm(QWidget *parent)
    : QDialog(parent), FPrompt(new QLabel(this)), FEdit(new QLineEdit(this))
{
    setObjectName(u"InputQueryForm"_s);
    FEdit->setObjectName(u"InputEdit"_s);
    // The buddy lets a mnemonic in the prompt text focus the edit.
    FPrompt->setBuddy(FEdit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPrompt);
    layout->addWidget(FEdit);
    QDialogButtonBox *buttons = OkCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    setMinimumWidth(300);
}

void TInputQueryForm::Prepare(const QString &caption, const QString &prompt, const QString &value)
{
    setWindowTitle(caption);
    FPrompt->setText(prompt);
    FEdit->setText(value);
    FEdit->selectAll();
    FEdit->setFocus();
}

QString TInputQueryForm::Value() const
{
    return FEdit->text();
}
