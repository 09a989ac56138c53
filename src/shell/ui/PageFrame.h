#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;
class TSettingsBatch;

// Tags of the pages; each navigation node carries the tag of the page it
// shows.
enum TPageTag {
    ptInfo = 0,
    ptState = 1,
    ptParams = 2,
    ptReg = 3,
    ptShift = 4,
    ptFnReports = 5,
    ptParamsHeaders = 6,
    ptParamsUsers = 7,
    ptParamsOptions = 8,
    ptParamsNet = 9,
    ptParamsProt = 10,
    ptParamsOfd = 11,
    ptFnService = 12,
    ptOther = 13,
    ptService = 14,
    ptCloseFn = 15,
    ptReceipt = 16,
    ptHealth = 17,
    ptOverview = 18,
};

// One page of the main window: its tag, a header strip and a body that the
// page's own widgets fill. A page is a class of its own that owns its
// controls and handlers; the window only hosts it and tells it what the
// shell has changed.
class TPageFrame : public QWidget
{
public:
    TPageFrame(int tag, const QString &header, QWidget *parent = nullptr);

    int Tag() const { return FTag; }
    QLabel *Header() const { return FHeader; }
    QVBoxLayout *Body() const { return FBody; }

    // Another register became current: back to the empty state.
    virtual void ResetPage() {}
    // The factory number shown for the current register changed.
    virtual void KktNumChanged(const QString &kktNum) { Q_UNUSED(kktNum); }
    // The window closes: what the page keeps in the settings file.
    virtual void SaveState(TSettingsBatch &batch) { Q_UNUSED(batch); }
    // The window is on the screen for the first time.
    virtual void WindowShown() {}
    // The settings dialog was closed with OK.
    virtual void SettingsChanged() {}
    // The window closes (before SaveState).
    virtual void WindowClosing() {}

protected:
    void changeEvent(QEvent *event) override;

private:
    void ColourHeader();

    int FTag;
    QLabel *FHeader;
    QVBoxLayout *FBody;
};
