#pragma once

#include <QApplication>

class QWidget;

// Makes the dialog wide enough for its whole title (a window manager elides
// a title that does not fit beside its buttons), then puts the dialog's
// centre on the centre of the other window.
void CentreOver(QWidget *dialog, const QWidget *over);

// The busy cursor while it exists.
class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { Restore(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

    // The normal cursor again, before a message is shown.
    void Restore()
    {
        if (FActive)
            QApplication::restoreOverrideCursor();
        FActive = false;
    }

private:
    bool FActive = true;
};
