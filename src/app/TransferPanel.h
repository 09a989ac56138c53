#pragma once

#include "shell/TransferMeter.h"

#include <QWidget>

class QLabel;
class QProgressBar;

// The progress of a long transfer beside the window's top buttons: a bar
// and its text (share, bytes and rate, or the time the answer is awaited).
// The status bar has no room left for it at the window's smaller sizes.
class TTransferPanel final : public QWidget
{
public:
    explicit TTransferPanel(QWidget *parent = nullptr);

    // Hidden when the view is.
    void Show(const TTransferView &view);

private:
    static constexpr int BarWidth = 160;

    QProgressBar *FBar;
    QLabel *FText;
};
