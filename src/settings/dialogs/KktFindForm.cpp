/*
 * Modal dialog that scans the network for registers on a worker thread and lets the user pick one.
 * showEvent queues StartScan. StartScan starts the worker, which reports each address tried, each
 * register found and the end of the scan. Each report is queued back to the GUI thread, so FGrid
 * and FRows are touched only there. While a scan runs, the grid ends with a progress row and the
 * select button acts as a cancel button. Closing during a scan sets the stop flag and defers the
 * close to ScanFinished. The destructor stops the worker and joins it.
 */
#include "settings/dialogs/KktFindForm.h"

#include "settings/dialogs/DialogSupport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Column indices of FGrid.
enum TFindColumn { fcIP, fcPort, fcDescription };

} // namespace

TKKtFindForm::TKKtFindForm(QWidget *parent, TConnectSweep::TOptions sweepOptions)
    : QDialog(parent), FSweepOptions(sweepOptions)
{
    setWindowTitle(u"Поиск ККТ"_s);
    setObjectName(u"KKtFindForm"_s);

    FGrid = new QTableWidget(0, 3, this);
    FGrid->setObjectName(u"DBGrid"_s);
    FGrid->setAccessibleName(u"Найденные ККТ"_s);
    FGrid->setHorizontalHeaderLabels({u"  IP адрес"_s, u"  Порт"_s, u"  ККТ"_s});
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setColumnWidth(fcIP, 140);
    FGrid->setColumnWidth(fcPort, 70);
    FGrid->setMinimumSize(460, 300);
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, &TKKtFindForm::DBGridDblClick);

    FSelectButton = new QPushButton(u"Выбрать"_s, this);
    FSelectButton->setObjectName(u"SelectButton"_s);
    // Enter in the list chooses.
    FSelectButton->setDefault(true); // Enter in the list chooses
    connect(FSelectButton, &QPushButton::clicked, this, &TKKtFindForm::SelectButtonClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FSelectButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FGrid);
    layout->addLayout(buttons);
}

TKKtFindForm::~TKKtFindForm()
{
    // Asks the worker to stop, then waits for it, so the thread never outlives the members it
    // uses.
    FStopFlag = true;
    if (FWorker.joinable())
        FWorker.join();
}

bool TKKtFindForm::Execute(const TKktAddress &sample)
{
    SetSample(sample);
    CentreOver(this, parentWidget() ? parentWidget()->window() : nullptr);
    return exec() == Accepted;
}

void TKKtFindForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Started from the event loop, so the dialog is on the screen first.
    FScanDone = false;
    // Queued with a short delay so the dialog is on screen before the scan starts.
    QTimer::singleShot(1, this, &TKKtFindForm::StartScan);
}

void TKKtFindForm::StartScan()
{
    // Ignores a second start while a scan runs, and a timer that fires after the dialog was
    // hidden.
    if (Scanning() || !isVisible())
        return;
    FGrid->setEnabled(false);
    FStopFlag = false;
    FCloseWhenStopped = false;
    SetSelectRole(srCancel);
    FSelectButton->setEnabled(true);
    FGrid->setRowCount(0);
    FGrid->setRowCount(1); // the progress row
    FRows.clear();

    // The scanner and the sample are copied into the thread, so the worker never reads FSample,
    // which SelectButtonClick changes.
    const TKktScanner scanner(FSweepOptions);
    const TKktAddress sample = FSample;
    FWorker = std::thread([this, scanner, sample] {
        TKktScanner::TCallbacks callbacks;
        callbacks.Trying = [this](const QString &address) {
            // Queued to this object's thread. The worker never touches the widgets itself.
            QMetaObject::invokeMethod(this, [this, address] { ScanTrying(address); }, Qt::QueuedConnection);
        };
        callbacks.Found = [this](const TKktScanRow &row) {
            QMetaObject::invokeMethod(this, [this, row] { ScanFound(row); }, Qt::QueuedConnection);
        };
        scanner.Run(sample, callbacks, FStopFlag);
        // Posted last, after every Trying and Found report from this thread, so it arrives after
        // all of them.
        QMetaObject::invokeMethod(this, &TKKtFindForm::ScanFinished, Qt::QueuedConnection);
    });
}

void TKKtFindForm::ScanTrying(const QString &address)
{
    // The progress row is always the last row.
    SetRow(FGrid->rowCount() - 1, address + u" ..."_s, QString());
}

void TKKtFindForm::ScanFound(const TKktScanRow &row)
{
    FRows.append(row);
    const int progressRow = FGrid->rowCount() - 1;
    // The found register takes over the progress row, and a new blank progress row is added below
    // it. Example: before the first find, row 0 is progress; afterwards row 0 holds the register
    // and row 1 is progress.
    SetRow(progressRow, row.IP, row.Description);
    FGrid->setRowCount(progressRow + 2);
    SetRow(progressRow + 1, QString(), QString());
}

void TKKtFindForm::ScanFinished()
{
    // The worker has already posted its last message, so this join waits only for the thread to
    // return.
    FWorker.join();
    FGrid->setRowCount(FGrid->rowCount() - 1); // the progress row
    FGrid->setEnabled(true);
    SetSelectRole(srSelect);
    // Choosing is possible only when at least one register was found.
    FSelectButton->setEnabled(FGrid->rowCount() > 0);
    // A negative row means no row is preferred, and the current cell is left as it is.
    if (const int row = TKktScanner::PreferredRow(FRows, FSample.IP); row >= 0) {
        FGrid->setCurrentCell(row, fcIP);
        FGrid->setFocus();
    }
    FScanDone = true;
    if (ScanEnded)
        ScanEnded();
    // Completes a close that reject deferred while the scan was running.
    if (FCloseWhenStopped)
        QDialog::reject();
}

void TKKtFindForm::SetRow(int row, const QString &ip, const QString &description)
{
    const auto cell = [&](int column, const QString &text) {
        auto *item = FGrid->item(row, column);
        if (!item)
            FGrid->setItem(row, column, item = new QTableWidgetItem);
        item->setText(text);
    };
    cell(fcIP, ip);
    // Every row shows the sample's port, because only the IP varies between rows.
    cell(fcPort, QString::number(FSample.Port));
    cell(fcDescription, description);
}

void TKKtFindForm::SetSelectRole(TSelectRole role)
{
    FSelectRole = role;
    FSelectButton->setText(role == srSelect ? u"Выбрать"_s : u"Отменить"_s);
}

void TKKtFindForm::SelectButtonClick()
{
    // In the cancel role the button only stops the scan. It turns back into Выбрать when
    // ScanFinished runs.
    if (FSelectRole == srCancel) {
        FStopFlag = true;
        return;
    }
    const int row = FGrid->currentRow();
    if (row < 0)
        return;
    // The chosen IP is kept in FSample once the dialog is accepted.
    FSample.IP = FGrid->item(row, fcIP)->text();
    accept();
}

void TKKtFindForm::DBGridDblClick()
{
    // A double-click chooses only when pressing the select button would.
    if (FSelectButton->isVisible() && FSelectButton->isEnabled() && FSelectRole == srSelect)
        SelectButtonClick();
}

// Esc and the window's close button come here. During a scan, closing waits for the worker to
// stop.
void TKKtFindForm::reject()
{
    if (!Scanning()) {
        QDialog::reject();
        return;
    }
    FStopFlag = true;
    FCloseWhenStopped = true;
}
