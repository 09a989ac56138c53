#pragma once

#include "shell/TransferMeter.h"

#include <QString>

class QFont;
class QLabel;
class QProgressBar;
class QWidget;
class QStatusBar;
class TNamePanel;
class TPanelRow;

// The five panels of the main window's status bar (register name with the
// connection indicator, IP address, factory number, activity, scanner port)
// in bold 8-point text. Panel widths are 200, 170, 170, 250 and 50 pixels,
// wider where a text needs more. Panels never overlap: when the window is
// too narrow for all of them, the name gives way (elided, whole in its tool
// tip) and the others keep their texts whole.
class TStatusPanels
{
public:
    explicit TStatusPanels(QStatusBar *bar);

    // Panel 0 is as wide as the name needs (+15 px), 200 to 500 px, and
    // narrower only when the window leaves it less.
    void SetKktName(const QString &name);
    void SetIPAddress(const QString &ipAddress);
    void SetKktNum(const QString &kktNum);
    void SetActivity(const QString &text);
    void SetScannerState(const QString &text);

    void ShowConnState(bool connected);
    // Neither image: the state is being found out.
    void HideConnState();

    // Right of the panels: the progress bar of a long transfer and its text
    // (share, bytes and rate, or the time the answer is awaited); hidden
    // when the view is.
    void ShowTransfer(const TTransferView &view);

private:
    static constexpr int TransferBarWidth = 160;
    void AddTransferPanel(QStatusBar *bar, const QFont &font);
    void SetPanelText(int index, const QString &text);

    TPanelRow *FRow;
    QLabel *FConnectedImage;
    QLabel *FNoConnectionImage;
    TNamePanel *FNamePanel;
    QLabel *FPanels[5];
    QWidget *FTransferPanel = nullptr;
    QProgressBar *FTransferBar = nullptr;
    QLabel *FTransferText = nullptr;
};
