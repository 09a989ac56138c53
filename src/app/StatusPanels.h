#pragma once

#include <QString>

class QLabel;
class QStatusBar;
class TElidedPanel;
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

private:
    void SetPanelText(int index, const QString &text);

    TPanelRow *FRow;
    QLabel *FConnectedImage;
    QLabel *FNoConnectionImage;
    TElidedPanel *FNamePanel;
    TElidedPanel *FActivityPanel;
    QLabel *FPanels[5];
};
