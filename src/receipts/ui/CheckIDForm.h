#pragma once

#include <QDialog>

class QLineEdit;
class QSpinBox;
class TShell;

// "Поиск чека": the identifier of a receipt and how many receipts back the
// register searches. The depth stays for the next showing.
class TCheckIDForm : public QDialog
{
public:
    explicit TCheckIDForm(TShell &shell);

    QLineEdit *CheckIDEdit() const { return FCheckIDEdit; }
    QSpinBox *DepthSpin() const { return FDepthSpin; }

    // The identifier preset, all of it selected and focused.
    void Prepare(const QString &checkID);
    void OkButtonClick();

private:
    TShell &FShell;
    QLineEdit *FCheckIDEdit;
    QSpinBox *FDepthSpin;
};

// A one-line question with OK and Cancel.
class TInputQueryForm : public QDialog
{
public:
    explicit TInputQueryForm(QWidget *parent);

    void Prepare(const QString &caption, const QString &prompt, const QString &value);
    QString Value() const;

private:
    class QLabel *FPrompt;
    QLineEdit *FEdit;
};
