#pragma once

#include <QApplication>

class QWidget;

// Puts the dialog's centre on the centre of the other window.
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
