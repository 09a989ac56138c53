#pragma once

#include "overview/OverviewRow.h"

#include <QAbstractTableModel>
#include <QList>

class QWidget;

// The rows of "Обзор касс" for a table view: texts, the state's icon and
// its colour taken from the view's palette (so a dark theme reads), tool
// tips with what to do, and a sort key per column (states by severity,
// times and numbers as such).
class TOverviewModel final : public QAbstractTableModel
{
public:
    static constexpr int SortRole = Qt::UserRole;

    // view: whose style and palette the icons and colours follow.
    explicit TOverviewModel(QWidget &view, QObject *parent = nullptr);

    void Reset(const QList<TOverviewRow> &rows);
    // Replaces the row of the register with the same number.
    void Update(const TOverviewRow &row);
    const TOverviewRow &Row(int row) const { return FRows.at(row); }
    int Done() const;   // rows read or failed
    int Failed() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant SortKey(const TOverviewRow &row, int column) const;

    QWidget &FView;
    QList<TOverviewRow> FRows;
};
