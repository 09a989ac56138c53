#pragma once

#include "overview/OverviewRefresh.h"
#include "shell/ui/PageFrame.h"

class QCheckBox;
class QLabel;
class QModelIndex;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class TOverviewModel;
class TShell;

// "Обзор касс": every register of the list at a glance. "Обновить" reads
// them all in the background, at most TFleetRunner::DefaultJobs at once,
// with the checks and thresholds of "Проверка ККТ"; rows fill in as the
// answers come and "Прервать" abandons the rest. The page reads once when
// it is first shown, never on a timer. Enter or a double click on a row
// makes that register current and opens "Проверка ККТ".
class TOverviewPage final : public TPageFrame
{
public:
    explicit TOverviewPage(TShell &shell);
    ~TOverviewPage() override;

    void SaveState(TSettingsBatch &batch) override;
    void WindowClosing() override;
    void SettingsChanged() override;

    // The refresh under way, for tests that wait for its end.
    TOverviewRefresh &Refresh() { return FRefresh; }
    const TOverviewModel &Model() const { return *FModel; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void OverviewRefreshButtonClick();
    void OverviewAbortButtonClick();
    void OverviewTableActivated(const QModelIndex &index);
    void RowRead(const TOverviewRow &row);
    void RefreshFinished(const QString &historyError);
    void ShowProgress();
    void ShowHistoryChoice();

    TShell &FShell;
    TOverviewRefresh FRefresh;
    QLabel *FProgressLabel;
    TOverviewModel *FModel;
    QSortFilterProxyModel *FSorted;
    QTableView *FTable;
    QPushButton *FRefreshButton;
    QPushButton *FAbortButton;
    QCheckBox *FHistoryCheckBox;
    int FGeneration = 0; // of the refresh whose rows are shown; late news of an earlier one is dropped
    bool FReadOnce = false;
    bool FStopped = false;
    QString FHistoryError;
};
