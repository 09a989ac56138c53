#pragma once

#include <QDialog>

class QVBoxLayout;
class TDialogService;

// A small dialog of the shift and reports pages: its fields above, "OK"
// (the default button) and "Отмена" (Escape) below. Its page makes it once,
// parented to the main window, and reuses it.
class TFiscalDialog : public QDialog
{
public:
    TFiscalDialog(const QString &name, QWidget *parent);

    QVBoxLayout *Fields() const { return FFields; }
    // Centred over the main window and run through the dialog service; true
    // on OK.
    bool Execute(TDialogService &dialogs);

protected:
    // "OK": closes the dialog unless a field is refused.
    virtual void OkButtonClick() { accept(); }

private:
    QVBoxLayout *FFields;
};
