/*
 * Implements the dialog service with Qt widgets. Message boxes and file dialogs are built by
 * helpers over the active window and run modally under a TNormalCursor; unique_ptr frees each one
 * when exec returns. Standard buttons are mapped from and back to the service's enums. OpenFolder
 * starts the launcher as a QProcess owned by FLaunches. It shows the path in a non-modal box when
 * the launcher fails to start or exits abnormally or with a nonzero code; with no launcher it uses
 * QDesktopServices instead.
 */
#include "shell/ui/MessageBoxDialogs.h"

#include "common/widgets/Cursors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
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
    // Reached only for a value outside the listed enum cases.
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
    // An unlisted value falls back to a lone OK button.
    return QMessageBox::Ok;
}

TDialogAnswer Answer(int button)
{
    switch (button) {
    case QMessageBox::Ok: return daOk;
    case QMessageBox::Yes: return daYes;
    case QMessageBox::No: return daNo;
    // Cancel and any other result give daCancel.
    default: return daCancel;
    }
}

QFileDialog *NewFileDialog(const TFileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    auto *dialog = new QFileDialog(QApplication::activeWindow(), spec.Title, spec.Directory, spec.Filter);
    dialog->setAcceptMode(mode);
    // Opening requires an existing file, while saving accepts a new name; DefaultSuffix is added
    // when the user types none.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setDefaultSuffix(spec.DefaultSuffix);
    if (!spec.FileName.isEmpty())
        dialog->selectFile(spec.FileName);
    return dialog;
}

QString ExecFileDialog(const TFileDialogSpec &spec, QFileDialog::AcceptMode mode)
{
    TNormalCursor cursor;
    std::unique_ptr<QFileDialog> dialog(NewFileDialog(spec, mode));
    // Returns an empty string for a cancelled dialog or one with no selection, so callers test
    // isEmpty.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

// The buttons carry their Russian texts themselves, so nothing depends on
// Qt's translation being installed.
void SetButtonTexts(QMessageBox &box)
{
    const struct
    {
        QMessageBox::StandardButton Button;
        const char16_t *Text;
    } texts[] = {{QMessageBox::Ok, u"OK"}, {QMessageBox::Cancel, u"Отмена"}, {QMessageBox::Yes, u"Да"},
                 {QMessageBox::No, u"Нет"}};
    for (const auto &text : texts)
        if (QAbstractButton *button = box.button(text.Button))
            button->setText(QString::fromUtf16(text.Text));
}

QMessageBox *NewMessageBox(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons)
{
    QString shown = text;
    // Texts joined with CRLF, as the operation's error boxes are, show as single line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    auto *box = new QMessageBox(BoxIcon(icon), caption, shown, BoxButtons(buttons), QApplication::activeWindow());
    box->setObjectName(QStringLiteral("MessageBox"));
    // Paths and error texts can be copied from the box.
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetButtonTexts(*box);
    return box;
}

int Exec(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons)
{
    TNormalCursor cursor;
    std::unique_ptr<QMessageBox> box(NewMessageBox(caption, text, icon, buttons));
    return box->exec();
}

// Told when a folder could not be shown: the user can go there by hand.
// Not waited for: it may arrive while an operation runs.
void ShowFolderPath(const QString &path)
{
    QMessageBox *box = NewMessageBox(QStringLiteral("Информация"),
                                     QStringLiteral("Не удается открыть папку в файловом менеджере.\r\n\r\nПапка: ") +
                                         QDir::toNativeSeparators(path),
                                     miInformation, dbOk);
    // open returns at once, so the box deletes itself on closing because nothing keeps its
    // pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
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
    // An explicitly set launcher wins; otherwise xdg-open is looked up on the path.
    const QString launcher =
        FFolderLauncher.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xdg-open")) : FFolderLauncher;
    if (launcher.isEmpty()) {
        // With no launcher, only a false return from openUrl leads to the path box.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            ShowFolderPath(path);
        return;
    }
    // The launcher says by its exit code whether a file browser took the
    // folder; one that keeps running has opened it.
    auto *process = new QProcess(&FLaunches);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The process is the connection's context object, so the handler goes away with it.
    QObject::connect(process, &QProcess::finished, process, [process, path](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            ShowFolderPath(path);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, path](QProcess::ProcessError error) {
        // Only a failure to start is handled here, since no finished signal follows it.
        if (error != QProcess::FailedToStart)
            return;
        ShowFolderPath(path);
        process->deleteLater();
    });
    process->start(launcher, {QUrl::fromLocalFile(path).toString()});
}

bool TMessageBoxDialogs::ExecDialog(QDialog &dialog)
{
    TNormalCursor cursor;
    // Only Accepted gives true; rejecting or closing gives false.
    return dialog.exec() == QDialog::Accepted;
}
