/*
 * Builds the overview page and drives its refresh. A click on Обновить, or the first show, fills
 * the model with waiting rows from the register list and starts TOverviewRefresh. Its callbacks
 * are posted back to the page's thread, tagged with a generation number. Each row updates the
 * model and the status line, and Finished re-enables the buttons. Column widths and the history
 * choice are read from settings at construction and written back by SaveState.
 */
#include "overview/ui/OverviewPage.h"

#include "overview/ui/OverviewModel.h"
#include "settings/KktList.h"
#include "settings/Settings.h"
#include "shell/ui/PageWidgets.h"
#include "shell/ui/Shell.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSysInfo>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The columns' shares of the table's width until the user sets their own.
const QList<int> DefaultShares = {15, 15, 14, 5, 13, 8, 8, 8, 6, 8, 12};

// Any unreadable or out-of-range entry, or a count other than ocCount, makes the whole list fall
// back to the defaults, so saved and default widths are never mixed.
QList<int> SavedShares(const TSettings &settings)
{
    QList<int> shares;
    for (const QString &part : settings.Read(SettingKeys::OverviewColumnWidths).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        if (!ok || width <= 0 || width > 10000)
            return DefaultShares;
        shares.append(width);
    }
    return shares.size() == ocCount ? shares : DefaultShares;
}

} // namespace

TOverviewPage::TOverviewPage(TShell &shell)
    : TPageFrame(ptOverview, u"Обзор касс"_s), FShell(shell), FProgressLabel(new QLabel(this)),
      FModel(new TOverviewModel(*this, this)), FSorted(new QSortFilterProxyModel(this)), FTable(new QTableView(this)),
      FRefreshButton(NewPageButton(u"OverviewRefreshButton"_s, u"Обновить"_s)),
      FAbortButton(NewPageButton(u"OverviewAbortButton"_s, u"Прервать"_s)),
      FHistoryCheckBox(new QCheckBox(u"Записывать в историю"_s, this))
{
    setObjectName(u"Page_Overview"_s);
    FProgressLabel->setObjectName(u"OverviewProgressLabel"_s);
    FProgressLabel->setWordWrap(true);
    FSorted->setSourceModel(FModel);
    FSorted->setSortRole(TOverviewModel::SortRole);
    FTable->setObjectName(u"OverviewTable"_s);
    FTable->setAccessibleName(u"Обзор касс"_s);
    FTable->setModel(FSorted);
    FTable->setSortingEnabled(true);
    // Column −1 unsorts the proxy, so rows stay in list order until a header is clicked.
    FTable->sortByColumn(-1, Qt::AscendingOrder); // the list's order until a column is chosen
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setAlternatingRowColors(true);
    FTable->setWordWrap(false);
    FTable->setTextElideMode(Qt::ElideRight);
    FTable->verticalHeader()->hide();
    // The shares decide the widths: a wider least width would push the last column out of sight.
    FTable->horizontalHeader()->setMinimumSectionSize(FTable->fontMetrics().horizontalAdvance(u"00"_s));
    // Saved widths are used as shares, like the defaults.
    FitColumnsToWidth(FTable, SavedShares(shell.Settings()));
    FHistoryCheckBox->setObjectName(u"OverviewHistoryCheckBox"_s);
    FHistoryCheckBox->setChecked(shell.Settings().Read(SettingKeys::OverviewWriteHistory));
    FAbortButton->setEnabled(false);

    Body()->addWidget(FProgressLabel);
    Body()->addWidget(FTable, 1);
    Body()->addWidget(FHistoryCheckBox);
    AddButtonRow(this, {FRefreshButton, FAbortButton});
    connect(FRefreshButton, &QPushButton::clicked, this, [this] { OverviewRefreshButtonClick(); });
    connect(FAbortButton, &QPushButton::clicked, this, [this] { OverviewAbortButtonClick(); });
    connect(FTable, &QTableView::activated, this, [this](const QModelIndex &index) { OverviewTableActivated(index); });
    ShowHistoryChoice();
    // The model starts empty, so the status line reports an empty list until the page is first
    // shown and read.
    FModel->Reset({});
    ShowProgress();
}

TOverviewPage::~TOverviewPage()
{
    // The refresh's callbacks post to this page: end it while the page is whole.
    FRefresh.Stop();
    FRefresh.Wait();
}

void TOverviewPage::showEvent(QShowEvent *event)
{
    TPageFrame::showEvent(event);
    // Only the first show reads; later shows keep the last results.
    if (FReadOnce)
        return;
    FReadOnce = true;
    OverviewRefreshButtonClick();
}

void TOverviewPage::ShowHistoryChoice()
{
    FHistoryCheckBox->setVisible(!FShell.Settings().Read(SettingKeys::FleetDatabase).isEmpty());
}

void TOverviewPage::SettingsChanged()
{
    ShowHistoryChoice();
}

void TOverviewPage::OverviewRefreshButtonClick()
{
    // A second click while a read runs is ignored; the button is disabled then anyway.
    if (FRefresh.Running())
        return;
    const QList<TKktEntry> entries = TKktList::ReadAll(FShell.Settings());
    QList<TFleetTarget> targets;
    QList<TOverviewRow> rows;
    for (int i = 0; i < entries.size(); ++i) {
        // Numbers are 1-based list positions; Update and OverviewTableActivated find rows by them.
        targets.append({.Number = i + 1, .Entry = entries[i]});
        rows.append(WaitingOverviewRow(targets.last()));
    }
    FModel->Reset(rows);
    // Raised before the start, so any row or finish still queued from an earlier refresh sees a
    // different number and is dropped.
    const int generation = ++FGeneration;
    FStopped = false;
    FHistoryError.clear();
    // With no registers, no thread starts and the buttons stay as they are.
    if (targets.isEmpty()) {
        ShowProgress();
        return;
    }
    // The box is shown only while a database is named, so its visibility decides whether the
    // history is opened at all.
    const bool history = FHistoryCheckBox->isVisible();
    const TOverviewRefresh::TOptions options{
        .Connection = FShell.ConnectionParams(),
        .Context = {.Now = FShell.Services().Now,
                    .Source = QSysInfo::machineHostName(),
                    .Limits = THealthLimits::Load(FShell.Settings())},
        .HistoryLocation = history ? FShell.Settings().Read(SettingKeys::FleetDatabase) : QString(),
        .WriteHistory = history && FHistoryCheckBox->isChecked(),
        .RowRead = [this, generation](const TOverviewRow &row) {
            // The callback runs on the refresh's thread; the queued call moves the row to the
            // page's thread before the model is touched.
            QMetaObject::invokeMethod(
                this, [this, generation, row] { if (generation == FGeneration) RowRead(row); }, Qt::QueuedConnection);
        },
        .Finished = [this, generation](const QString &historyError) {
            QMetaObject::invokeMethod(
                this, [this, generation, historyError] { if (generation == FGeneration) RefreshFinished(historyError); },
                Qt::QueuedConnection);
        }};
    // Start cannot refuse here, since Running was checked above and only Start sets it.
    FRefresh.Start(targets, options);
    FRefreshButton->setEnabled(false);
    FAbortButton->setEnabled(true);
    ShowProgress();
}

void TOverviewPage::OverviewAbortButtonClick()
{
    // Running stays true until the thread ends, so the status line says the poll is stopping until
    // RefreshFinished.
    FStopped = true;
    FAbortButton->setEnabled(false);
    FRefresh.Stop();
    ShowProgress();
}

void TOverviewPage::RowRead(const TOverviewRow &row)
{
    FModel->Update(row);
    ShowProgress();
}

void TOverviewPage::RefreshFinished(const QString &historyError)
{
    // Joins the thread, which may still be returning from Finished when this queued call arrives.
    FRefresh.Wait();
    FHistoryError = historyError;
    FRefreshButton->setEnabled(true);
    FAbortButton->setEnabled(false);
    ShowProgress();
}

void TOverviewPage::ShowProgress()
{
    FProgressLabel->setText(OverviewProgressText({.Total = FModel->rowCount(),
                                                  .Done = FModel->Done(),
                                                  .Failed = FModel->Failed(),
                                                  .Running = FRefresh.Running(),
                                                  .Stopped = FStopped,
                                                  .HistoryError = FHistoryError}));
}

void TOverviewPage::OverviewTableActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The view's index refers to the sorted proxy; mapping it back finds the model row and its
    // register number.
    const int number = FModel->Row(FSorted->mapToSource(index).row()).Number;
    FShell.ChooseKkt(number);
    FShell.SelectPage(ptHealth);
}

void TOverviewPage::WindowClosing()
{
    FRefresh.Stop();
    FRefresh.Wait();
}

void TOverviewPage::SaveState(TSettingsBatch &batch)
{
    QStringList widths;
    for (int column = 0; column < ocCount; ++column)
        widths.append(QString::number(std::max(1, FTable->columnWidth(column))));
    batch.WriteString(SettingKeys::OverviewColumnWidths.Section, SettingKeys::OverviewColumnWidths.Key,
                      widths.join(u','));
    batch.WriteBool(SettingKeys::OverviewWriteHistory.Section, SettingKeys::OverviewWriteHistory.Key,
                    FHistoryCheckBox->isChecked());
}
