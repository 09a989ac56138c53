#pragma once

#include <QDialog>

class QLabel;

// "О программе": the program's icon, title and version.
class TAboutForm final : public QDialog
{
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    // Centred over the parent.
    void Execute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *FVersionLabel = nullptr;
};
