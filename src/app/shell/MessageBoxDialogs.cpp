#include "app/shell/MessageBoxDialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon icon)
{
    switch (icon) {
    case miInformation: return QMessageBox::Information;
    case miWarning: return QMessageBox::Warning;
    case miError: return QMessageBox::Critical;
    case miQuestion: return QMessageBox::Question;
    }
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
    TNormalCursor()
    {
        while (QApplication::overrideCursor()) {
            QApplication::restoreOverrideCursor();
            ++FDepth;
        }
    }
    ~TNormalCursor()
    {
        for (int i = 0; i < FDepth; ++i)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }

private:
    int FDepth = 0;
};

int Exec(const QString &caption, const QString &text, TMessageIcon icon, TDialogButtons buttons)
{
    TNormalCursor cursor;
    QString shown = text;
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
