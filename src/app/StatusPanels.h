#pragma once

#include <QString>

class QLabel;
class QStatusBar;

// The five panels of the main window's status bar (register name with the
// connection indicator, IP address, factory number, activity, scanner port)
// in bold 8-point text. Panel widths are 200, 170, 170, 250 and 50 pixels,
// wider where a text needs more.
class TStatusPanels
{
public:
    explicit TStatusPanels(QStatusBar *bar);

    // Panel 0 is as wide as the name needs (+15 px), 200 to 500 px.
    void SetKktName(const QString &name);
    void SetIPAddress(const QString &ipAddress);
    void SetKktNum(const QString &kktNum);
    void SetActivity(const QString &text);
    void SetScannerState(const QString &text);

    void ShowConnState(bool connected);
    // Neither image: the state is being found out.
    void HideConnState();

private:
    QLabel *FConnectedImage;
    QLabel *FNoConnectionImage;
    QLabel *FPanels[5];
};
