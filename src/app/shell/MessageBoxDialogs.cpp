/*
 * Implements the dialog service with Qt message boxes and file dialogs parented to the active
 * window. Every modal wait (Exec, ExecFileDialog, ExecDialog) holds a TNormalCursor, so stacked
 * override cursors are lifted while the box is up and restored afterwards. Ask maps the program's
 * icon and button sets to QMessageBox values, then maps the clicked button back to a
 * TDialogAnswer. OpenFolder asks the desktop to open the folder and falls back to an informational
 * message that shows the path with native separators.
 */
#include "app/shell/MessageBoxDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include <memory>

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon icon)
{
    switch (icon) {
    case miInformation: return QMessageBox::Information;
    case miWarning: return QMessageBox::Warning;
    case miError: return QMessageBox::Critical;
    case miQuestion: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum; such a box shows no icon.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BoxButtons(TDialogButtons buttons)
{
    switch (buttons) {
    case dbOk: return QMessageBox::Ok;
    case dbOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case dbYesNo: return QMessageBox::Yes | QMessageBox::No;
    case dbYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

TDialogAnswer Answer(int button)
{
    // Any result other than Ok, Yes or No, including Cancel, becomes daCancel.
    switch (button) {
    case QMessageBox::Ok: return daOk;
    case QMessageBox::Yes: return daYes;
    case QMessageBox::No: return daNo;
    default: return daCancel;
    }
}

// The busy cursor of a running operation is lifted while the box is open.
class TNormalCursor
{
public:
    // Pops every override cursor and counts them in FDepth; for example, two nested busy cursors
    // give FDepth 2, and the box shows the normal arrow.
    TNormalCursor()
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++FDepth;
        }
    }
    // Pushes FDepth cursors back; whatever shapes were popped, each comes back as Qt::WaitCursor.
    ~TNormalCursor()
    {
        for (int i = 0; i < FDepth; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }

private:
    int FDepth = 0;
};

QFileDialog *NewFileDialog(const TFileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), spec.Title, spec.Directory, spec.Filter);
    dialog->setAcceptMode(mode);
    // Open dialogs accept only an existing file. Save dialogs accept any name, and DefaultSuffix
    // is added when the typed name has none.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(spec.DefaultSuffix);
    if (!spec.FileName.isEmpty())
        dialog->selectFile(spec.FileName);
    return dialog;
}

QString ExecFileDialog(const TFileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    TNormalCursor cursor;
    // The unique_ptr deletes the dialog on every return path, even though the active window is
    // also its Qt parent.
    std::unique_ptr<QFileDialog> dialog(NewFileDialog(spec, mode));
    // Cancelling, or accepting with no selection, returns an empty QString.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

int Exec(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons)
{
    TNormalCursor cursor;
    QString shown = text;
    // CRLF line breaks, such as those in OpenFolder's text, become single newlines before the box
    // is built.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(BoxIcon(icon), caption, shown, BoxButtons(buttons), QApplication::activeWindow());
    return box.exec();
}

} // namespace

void TMessageBoxDialogs::ShowMessage(const QString &caption, const QString &text, TMessageIcon icon)
{
    Exec(caption, text, icon, dbOk);
}

TDialogAnswer TMessageBoxDialogs::Ask(const QString &caption, const QString &text, TMessageIcon icon,
                                      TDialogButtons buttons)
{
    return Answer(Exec(caption, text, icon, buttons));
}

QString TMessageBoxDialogs::OpenFileName(const TFileDialogSpec &spec)
{
    return ExecFileDialog(spec, QFileDialog::AcceptOpen);
}

QString TMessageBoxDialogs::SaveFileName(const TFileDialogSpec &spec)
{
    return ExecFileDialog(spec, QFileDialog::AcceptSave);
}

void TMessageBoxDialogs::OpenFolder(const QString &path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    ShowMessage(QStringLiteral("Информация"),
                QStringLiteral("Не удается открыть папку в файловом менеджере.\r\n\r\nПапка: ") +
                    QDir::toNativeSeparators(path),
                miInformation);
}

bool TMessageBoxDialogs::ExecDialog(QDialog &dialog)
{
    TNormalCursor cursor;
    // True only when the dialog ends accepted; a reject or a close gives false.
    return dialog.exec() == QDialog::Accepted;
}
