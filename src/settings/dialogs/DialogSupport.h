#pragma once

class QWidget;

// Makes the dialog wide enough for its whole title (a window manager elides
// a title that does not fit beside its buttons), then puts the dialog's
// centre on the centre of the other window.
void CentreOver(QWidget *dialog, const QWidget *over);
