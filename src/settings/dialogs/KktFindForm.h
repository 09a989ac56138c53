#pragma once

#include "settings/ConnectSweep.h"
#include "settings/KktProbe.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <thread>

#include "settings/KktScanner.h"

class QPushButton;
class QTableWidget;

// "Поиск ККТ": scans the /24 network of a sample address for registers as
// soon as it is shown, lists those that answered and hands back the chosen
// address. The scan runs on a worker thread; its rows arrive here in
// address order and the dialog stays responsive, so "Отменить" is honoured
// before the next address. Closing the dialog during a scan stops it first.
// After the scan the list has the focus with the likeliest register
// current, so arrows and Enter choose without the mouse.
class TKKtFindForm final : public QDialog
{
public:
    explicit TKKtFindForm(QWidget *parent = nullptr, TConnectSweep::TOptions sweepOptions = {});
    ~TKKtFindForm() override;

    // The sample address, the port and the credentials to try.
    void SetSample(const TKktAddress &sample) { FSample = sample; }
    // The address chosen with "Выбрать".
    const QString &IP() const { return FSample.IP; }
    bool Scanning() const { return FWorker.joinable(); }
    // The scan of this showing, which starts a moment after it, has ended.
    bool ScanDone() const { return FScanDone; }
    // Told once a scan has ended and its list is complete.
    std::function<void()> ScanEnded;

    // Centred over the parent; true with IP() set when an address was chosen.
    bool Execute(const TKktAddress &sample);

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum TSelectRole { srSelect, srCancel };

    void StartScan();
    void ScanTrying(const QString &address);
    void ScanFound(const TKktScanRow &row);
    void ScanFinished();
    void SetRow(int row, const QString &ip, const QString &description);
    void SetSelectRole(TSelectRole role);
    void SelectButtonClick();
    void DBGridDblClick();

    TConnectSweep::TOptions FSweepOptions;
    TKktAddress FSample;
    QList<TKktScanRow> FRows; // found so far
    QTableWidget *FGrid = nullptr;
    QPushButton *FSelectButton = nullptr;
    TSelectRole FSelectRole = srSelect;
    bool FScanDone = false;
    std::thread FWorker;
    std::atomic<bool> FStopFlag = false;
    bool FCloseWhenStopped = false;
};
