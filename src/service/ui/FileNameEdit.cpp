/*
 * Runs a line edit with a browse button. The dialog opens in the folder of the typed path, or in
 * the program's folder when the field is empty. A picked path goes into the field with native
 * separators and is saved under the spec's key at once. Text access, cleaning and locking act on
 * the edit directly.
 */
#include "service/ui/FileNameEdit.h"

#include "service/UploadFiles.h"
#include "settings/ServiceFiles.h"
#include "settings/Settings.h"
#include "shell/DialogService.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/ParamField.h"
#include "shell/ui/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

TFileNameEdit::TFileNameEdit(TShell &shell, const TSpec &spec, QWidget *parent)
    : QWidget(parent), FShell(shell), FSpec(spec), FEdit(new QLineEdit(this)), FBrowseButton(new QToolButton(this))
{
    FEdit->setObjectName(spec.Name);
    SetUnlabelledName(FEdit, spec.Hint);
    FBrowseButton->setObjectName(spec.Name + u"Browse"_s);
    FBrowseButton->setText(u"..."_s);
    FBrowseButton->setToolTip(spec.DialogTitle);
    FBrowseButton->setAccessibleName(u"Обзор: "_s + spec.DialogTitle);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(FEdit, 1);
    layout->addWidget(FBrowseButton);
    connect(FBrowseButton, &QToolButton::clicked, this, [this] { BrowseButtonClick(); });
}

QString TFileNameEdit::Text() const
{
    return FEdit->text();
}

void TFileNameEdit::SetText(const QString &text)
{
    FEdit->setText(text);
}

void TFileNameEdit::SetLocked(bool locked)
{
    // Locking also hides the browse button, so a locked path can be changed neither by typing nor
    // through the dialog.
    SetParamFieldEditable(FEdit, !locked, true);
    FBrowseButton->setVisible(!locked);
}

QString TFileNameEdit::CleanText()
{
    // The cleaned text is written back, so the field shows the path that is used.
    FEdit->setText(TUploadFiles::CleanPath(FEdit->text()));
    return FEdit->text();
}

void TFileNameEdit::FocusText()
{
    FEdit->selectAll();
    FEdit->setFocus();
}

void TFileNameEdit::BrowseButtonClick()
{
    const QString current = TUploadFiles::CleanPath(FEdit->text());
    // For "C:\fw\740RU300.bin" the dialog opens in C:/fw with 740RU300.bin preselected; an empty
    // field opens the program's folder with no name.
    const QString directory = current.isEmpty() ? FShell.Paths().ProgramDir : QFileInfo(current).absolutePath();
    const QString path = FShell.Services().Dialogs->OpenFileName(
        {.Title = FSpec.DialogTitle,
         .Directory = directory,
         .FileName = TUploadFiles::FileName(current),
         .Filter = FSpec.Filter});
    // A cancelled dialog returns an empty path and leaves both the field and the settings
    // unchanged.
    if (!path.isEmpty())
        AfterDialog(QDir::toNativeSeparators(path));
}

void TFileNameEdit::AfterDialog(const QString &path)
{
    FEdit->setText(path);
    // The field keeps the picked path even when saving it fails; the failure is only reported.
    if (!FShell.Settings().WriteString(TServiceFiles::Section, FSpec.SettingsKey, path))
        FShell.Services().Dialogs->ShowMessage(u"Информация"_s, FShell.Settings().ErrorText(), miError);
}
