/*
 * Builds three panels that write the factory number, the MAC, or both, through the register's
 * sys.cfg. Each write checks the typed value, asks for confirmation, and builds the local file in
 * a TSysCfgFile, which deletes it when its block ends. It then uploads the file, waits a second
 * and reads the common information again to compare the reported value with the typed one. The
 * number write first reads common information and status to keep a MAC and word its question; the
 * MAC write needs the register's current number. The read buttons fill a field with what the
 * register reports.
 */
#include "service/ui/KktNumMacPanels.h"

#include "common/widgets/FieldLabels.h"
#include "protocol/QZFRZorv740Protocol.h"
#include "service/KktNumMac.h"
#include "service/SysCfgFile.h"
#include "shell/DialogService.h"
#include "shell/UiWaiter.h"
#include "shell/ui/FlowLayout.h"
#include "shell/ui/KktRestart.h"
#include "shell/ui/Operation.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QBuffer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int KktNumMaxLength = 14;
// Six two-digit pairs and five colons, "XX:XX:XX:XX:XX:XX", make 17 characters.
constexpr int MacMaxLength = 17;
// A short pause before each exchange; the read also pauses after it, before showing the value.
constexpr int PauseBeforeExchangeMs = 100;
constexpr int PauseBeforeShowingMs = 500;
// The register needs a moment before it reports what the file carries.
constexpr int PauseBeforeVerifyMs = 1000;
// Once the restart (with its own pause) has succeeded, before the success is
// shown: the register applies the file as it starts.
constexpr int PauseBeforeSuccessMs = 5000;

QLineEdit *NewEdit(const QString &name, int maxLength)
{
    QLineEdit *edit = NewTextField(name, maxLength, 160);
    edit->setMaximumWidth(200);
    return edit;
}

QPushButton *NewButton(const QString &name, const QString &caption, const QString &hint)
{
    QPushButton *button = NewPageButton(name, caption);
    button->setToolTip(hint);
    // Both boxes have a "Прочитать" and a "Записать": the hint says which.
    button->setAccessibleName(hint);
    button->setMinimumWidth(110);
    return button;
}

// Field, hint label and the read and write buttons in one row, wrapping
// when the page is narrow.
void FillBox(QGroupBox *box, QLineEdit *edit, const QString &label, QPushButton *read, QPushButton *write)
{
    auto *layout = new TFlowLayout(box);
    // The box's title names the field; the hint beside it describes it.
    edit->setAccessibleName(box->title().trimmed());
    edit->setAccessibleDescription(label);
    layout->addWidget(edit);
    auto *hint = new QLabel(label);
    hint->setEnabled(false);
    layout->addWidget(hint);
    layout->addWidget(read);
    layout->addWidget(write);
}

// A null field is given for errors that belong to no field, such as a file that could not be
// built; then only the message is shown.
void Refuse(TShell &shell, QLineEdit *field, const QString &text)
{
    shell.Services().Dialogs->ShowMessage(u"Информация"_s, text, miError);
    if (field) {
        field->selectAll();
        field->setFocus();
    }
}

// The trimmed text is put back, so the field shows the value that is checked and written.
QString Trimmed(QLineEdit *edit)
{
    edit->setText(edit->text().trimmed());
    return edit->text();
}

QString SysCfgPath(TShell &shell)
{
    return shell.Paths().DataDir + u"sys.cfg"_s;
}

// Reads the register's information into the field: its number or its MAC.
void ReadInto(TShell &shell, QLineEdit *field, QString TCommonInfo::*value)
{
    TOperation op(shell, {.Activity = u"Чтение"_s, .PauseFirst = false});
    // A placeholder while reading, cleared when the open or the read fails, so no stale value
    // stays in the field.
    field->setText(u"Чтение ..."_s);
    shell.Services().Waiter->Pause(PauseBeforeExchangeMs);
    if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Close); })) {
        field->clear();
        return;
    }
    shell.Services().Waiter->Pause(PauseBeforeShowingMs);
    const TCommonInfo info = op.Client().CommonInfo();
    field->setText(info.*value);
    // Whichever field was read, the register's number is shown.
    shell.ShowKktNum(info.KktNum);
}

// Uploads the file and reads the register's information again a second
// later; the caller compares what it now reports.
bool UploadAndReread(TShell &shell, TOperation &op, const QByteArray &data)
{
    const bool written = op.Run([&data](TQZFRZorv740Protocol &client) {
        // Copied, because QBuffer needs a non-const byte array and data is const.
        QByteArray bytes = data;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        return client.WriteFile(TSysCfgFile::TargetPath(), &buffer);
    });
    if (!written)
        return false;
    // The upload is checked only through this second read; an upload failure returns before it.
    shell.Services().Waiter->Pause(PauseBeforeVerifyMs);
    // The session is kept, and the caller compares what CommonInfo now reports.
    return op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); });
}

void OfferRestart(TShell &shell, const QString &done)
{
    // The restart runs only on Yes; on No the message says the change takes effect after a
    // restart.
    if (shell.Services().Dialogs->Ask(u"Подтверждение"_s,
                                      done + u"\r\n\r\nДля вступления изменений в силу необходимо перестартовать ККТ."
                                             u"\r\n\r\nСделать это сейчас?"_s,
                                      miInformation, dbYesNo) == daYes)
        RestartKkt(shell);
}

} // namespace

TKktNumBox::TKktNumBox(TShell &shell, QWidget *parent)
    : QGroupBox(u" Заводской номер ККТ "_s, parent), FShell(shell),
      FServKktNumEdit(NewEdit(u"ServKktNumEdit"_s, KktNumMaxLength))
{
    setObjectName(u"KktNumBox"_s);
    QPushButton *read = NewButton(u"ServKktNumReadButton"_s, u"Прочитать"_s, u"Прочитать заводской номер из ККТ"_s);
    QPushButton *write = NewButton(u"ServKktNumWriteButton"_s, u"Записать"_s, u"Записать заводской номер в ККТ"_s);
    FillBox(this, FServKktNumEdit, TKktNumMac::LengthHint(), read, write);
    connect(read, &QPushButton::clicked, this, [this] { ServKktNumReadButtonClick(); });
    connect(write, &QPushButton::clicked, this, [this] { ServKktNumWriteButtonClick(); });
}

void TKktNumBox::Reset()
{
    FServKktNumEdit->clear();
}

void TKktNumBox::ServKktNumReadButtonClick()
{
    ReadInto(FShell, FServKktNumEdit, &TCommonInfo::KktNum);
}

void TKktNumBox::ServKktNumWriteButtonClick()
{
    const QString kktNum = Trimmed(FServKktNumEdit);
    // Checked before any exchange, so a bad number never reaches the register.
    if (const QString error = TKktNumMac::KktNumError(kktNum); !error.isEmpty())
        return Refuse(FShell, FServKktNumEdit, error);

    TCommonInfo info;
    TStatusInfo status;
    {
        TOperation op(FShell, {.PauseFirst = false});
        // Both reads run in one operation; a failed open or read ends the write without asking.
        if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); })
            || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetStatusInfo(TSessionEnd::Keep); }))
            return;
        info = op.Client().CommonInfo();
        status = op.Client().StatusInfo();
        // Closed before the question, so the operation does not stay open while the user answers.
        op.Close();
    }
    // The drive's state only changes the question; it does not forbid the write.
    const QString question = u"Записать заводской номер в ККТ?"_s;
    const QString warning = TKktNumMac::FnStateWarning(status.FNInfo.Status);
    TDialogService &dialogs = *FShell.Services().Dialogs;
    // A drive-state warning changes the title and icon and goes in front of the question; Yes is
    // still enough to go on.
    const TDialogAnswer answer =
        warning.isEmpty() ? dialogs.Ask(u"Подтверждение"_s, question, miQuestion, dbYesNo)
                          : dialogs.Ask(u"Внимание!"_s, warning + u"\r\n\r\n"_s + question, miWarning, dbYesNo);
    if (answer != daYes)
        return;

    {
        // In its own block, so the local file is deleted before the restart is offered.
        TSysCfgFile file(SysCfgPath(FShell));
        // The file keeps a MAC the register already has, so writing a number does not replace it;
        // without one, a MAC derived from the new number is used.
        if (const QString error = file.Build(TKktNumMac::MacForNumberWrite(info, kktNum), kktNum); !error.isEmpty())
            return Refuse(FShell, nullptr, error);
        TOperation op(FShell, {.Activity = u"Запись номера"_s, .PauseFirst = false});
        FShell.Services().Waiter->Pause(PauseBeforeExchangeMs);
        if (!op.Open() || !UploadAndReread(FShell, op, file.Data()))
            return;
        // The number reported after the upload must equal the typed one; otherwise the operation
        // refuses.
        if (op.Client().CommonInfo().KktNum != kktNum)
            return op.Refuse(u"Не удалось записать заводской номер в ККТ"_s);
        FShell.ShowKktNum(kktNum);
        op.Close();
    }
    OfferRestart(FShell, u"Заводской номер успешно записан."_s);
}

TKktMacBox::TKktMacBox(TShell &shell, QWidget *parent)
    : QGroupBox(u" MAC адрес модуля Ethernet "_s, parent), FShell(shell),
      FServKktMacEdit(NewEdit(u"ServKktMacEdit"_s, MacMaxLength))
{
    setObjectName(u"KktMacBox"_s);
    QPushButton *read = NewButton(u"ServKktMacReadButton"_s, u"Прочитать"_s, u"Прочитать MAC адрес из ККТ"_s);
    QPushButton *write = NewButton(u"ServKktMacWriteButton"_s, u"Записать"_s, u"Записать MAC адрес в ККТ"_s);
    FillBox(this, FServKktMacEdit, u"в формате XX:XX:XX:XX:XX:XX"_s, read, write);
    connect(read, &QPushButton::clicked, this, [this] { ServKktMacReadButtonClick(); });
    connect(write, &QPushButton::clicked, this, [this] { ServKktMacWriteButtonClick(); });
}

void TKktMacBox::Reset()
{
    FServKktMacEdit->clear();
}

void TKktMacBox::ServKktMacReadButtonClick()
{
    ReadInto(FShell, FServKktMacEdit, &TCommonInfo::Mac);
}

void TKktMacBox::ServKktMacWriteButtonClick()
{
    const QString mac = Trimmed(FServKktMacEdit);
    // Checked before any question or exchange.
    if (const QString error = TKktNumMac::MacError(mac); !error.isEmpty())
        return Refuse(FShell, FServKktMacEdit, error);
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Записать MAC адрес в ККТ ?"_s, miQuestion, dbYesNo) !=
        daYes)
        return;
    {
        TOperation op(FShell, {.Activity = u"Запись MAC адреса"_s, .PauseFirst = false});
        // The number is read in the same operation that uploads, so the file carries the number
        // the register had just then.
        if (!op.Open() || !op.Run([](TQZFRZorv740Protocol &client) { return client.GetCommonInfo(TSessionEnd::Keep); }))
            return;
        // The file carries both; without a number there is nothing to keep.
        const QString kktNum = op.Client().CommonInfo().KktNum;
        if (kktNum.isEmpty())
            return op.Refuse(
                u"В ККТ нет заводского номера. Сначала необходимо запрограммировать заводской номер."_s);
        TSysCfgFile file(SysCfgPath(FShell));
        // A file that cannot be built is refused through the open operation.
        if (const QString error = file.Build(mac, kktNum); !error.isEmpty())
            return op.Refuse(error);
        if (!UploadAndReread(FShell, op, file.Data()))
            return;
        // Compared as text with the typed MAC; any difference counts as a failed write.
        if (op.Client().CommonInfo().Mac != mac)
            return op.Refuse(u"Не удалось записать MAC адрес в ККТ"_s);
        op.Close();
    }
    OfferRestart(FShell, u"MAC адрес успешно записан."_s);
}

TFactoryNumMacPanel::TFactoryNumMacPanel(TShell &shell, QWidget *parent)
    : QGroupBox(u" Заводской номер и MAC адрес "_s, parent), FShell(shell),
      FFactKktNumEdit(NewEdit(u"FactKktNumEdit"_s, KktNumMaxLength)),
      FFactKktMacEdit(NewEdit(u"FactKktMacEdit"_s, MacMaxLength))
{
    setObjectName(u"FactKktNumMacPanel"_s);
    QPushButton *write = NewPageButton(u"FactKktNumMacWriteButton"_s, u"Записать заводской номер и MAC"_s);
    write->setMinimumWidth(240);
    auto *grid = new QGridLayout(this);
    grid->addWidget(NewFieldLabel(u"Заводской номер (7 - 14 цифр)"_s, FFactKktNumEdit), 0, 0);
    grid->addWidget(FFactKktNumEdit, 0, 1);
    grid->addWidget(NewFieldLabel(u"MAC адрес"_s, FFactKktMacEdit), 1, 0);
    grid->addWidget(FFactKktMacEdit, 1, 1);
    grid->addWidget(write, 2, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // textChanged fires on every change, typed or set by code, so the MAC field is refilled each
    // time the number changes.
    connect(FFactKktNumEdit, &QLineEdit::textChanged, this, [this] { FactKktNumEditChange(); });
    connect(write, &QPushButton::clicked, this, [this] { FactKktNumMacWriteButtonClick(); });
}

void TFactoryNumMacPanel::FactKktNumEditChange()
{
    // Below seven digits the MAC field is emptied.
    FFactKktMacEdit->setText(TKktNumMac::FactoryMac(FFactKktNumEdit->text()));
}

void TFactoryNumMacPanel::FactKktNumMacWriteButtonClick()
{
    const QString kktNum = Trimmed(FFactKktNumEdit);
    const QString mac = Trimmed(FFactKktMacEdit);
    // The number is checked before the MAC, and the first refusal focuses its own field.
    if (const QString error = TKktNumMac::KktNumError(kktNum); !error.isEmpty())
        return Refuse(FShell, FFactKktNumEdit, error);
    if (const QString error = TKktNumMac::MacError(mac); !error.isEmpty())
        return Refuse(FShell, FFactKktMacEdit, error);
    if (FShell.Services().Dialogs->Ask(u"Подтверждение"_s, u"Записать в ККТ зав. номер и MAC адрес ?"_s, miQuestion,
                                       dbYesNo) != daYes)
        return;
    {
        // The file is built before an operation opens, so a file error needs no exchange.
        TSysCfgFile file(SysCfgPath(FShell));
        if (const QString error = file.Build(mac, kktNum); !error.isEmpty())
            return Refuse(FShell, nullptr, error);
        TOperation op(FShell, {.Activity = u"Запись зав. номера и MAC"_s, .PauseFirst = false});
        FShell.Services().Waiter->Pause(PauseBeforeExchangeMs);
        if (!op.Open() || !UploadAndReread(FShell, op, file.Data()))
            return;
        const TCommonInfo info = op.Client().CommonInfo();
        // Both values must come back as written; the number is checked first.
        if (info.KktNum != kktNum)
            return op.Refuse(u"Не удалось записать заводской номер в ККТ"_s);
        if (info.Mac != mac)
            return op.Refuse(u"Не удалось записать MAC адрес в ККТ"_s);
        FShell.ShowKktNum(kktNum);
        op.Close();
    }
    // Restarts without asking, unlike the separate boxes; a failed restart ends without the
    // success message.
    if (!RestartKkt(FShell))
        return;
    // Waits 5 s after the restart before reporting success.
    FShell.Services().Waiter->Pause(PauseBeforeSuccessMs);
    FShell.Services().Dialogs->ShowMessage(u"Информация"_s, u"Заводской номер и MAC адрес успешно записаны"_s,
                                           miInformation);
}
