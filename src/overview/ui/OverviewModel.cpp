/*
 * Holds the overview rows for a table view. Reset replaces the whole list, and Update swaps in one
 * row by its register number. data turns each row's cells into text, tool tip, colour, icon and a
 * sort key, with colours and icons drawn from the view given at construction.
 */
#include "overview/ui/OverviewModel.h"

#include "health/ui/HealthStateLook.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

// Errors first when sorted up, then warnings, missing data, normal.
int Severity(THealthState state)
{
    // Error ranks 0 and normal ranks 3; hsInfo and any other value rank 4, after all verdicts.
    switch (state) {
    case hsError:
        return 0;
    case hsWarning:
        return 1;
    case hsNoData:
        return 2;
    case hsNormal:
        return 3;
    case hsInfo:
        break;
    }
    return 4;
}

} // namespace

TOverviewModel::TOverviewModel(QWidget &view, QObject *parent) : QAbstractTableModel(parent), FView(view) {}

void TOverviewModel::Reset(const QList<TOverviewRow> &rows)
{
    beginResetModel();
    FRows = rows;
    endResetModel();
}

void TOverviewModel::Update(const TOverviewRow &row)
{
    // Rows are matched by register number; a row with an unknown number is dropped without notice.
    for (int i = 0; i < FRows.size(); ++i) {
        if (FRows[i].Number != row.Number)
            continue;
        FRows[i] = row;
        // Every column of the row is reported changed, since one read changes most of them.
        emit dataChanged(index(i, 0), index(i, ocCount - 1));
        return;
    }
}

int TOverviewModel::Done() const
{
    return int(std::count_if(FRows.cbegin(), FRows.cend(), [](const TOverviewRow &row) { return row.Phase != opWaiting; }));
}

int TOverviewModel::Failed() const
{
    return int(std::count_if(FRows.cbegin(), FRows.cend(), [](const TOverviewRow &row) { return row.Phase == opFailed; }));
}

int TOverviewModel::rowCount(const QModelIndex &parent) const
{
    // The table has no child rows: a valid parent gets zero.
    return parent.isValid() ? 0 : int(FRows.size());
}

int TOverviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ocCount;
}

QVariant TOverviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= FRows.size())
        return {};
    const TOverviewRow &row = FRows[index.row()];
    const TOverviewCell cell = row.Cell(index.column());
    // The state column shows its icon; a listener hears the word.
    const bool iconOnly = index.column() == ocState && row.Phase != opWaiting;
    switch (role) {
    case Qt::DisplayRole:
        return iconOnly ? QVariant() : cell.Text;
    case Qt::AccessibleTextRole:
        return cell.Text;
    case Qt::ToolTipRole:
        // A cell too narrow for its text shows it whole here.
        return cell.ToolTip.isEmpty() ? cell.Text : cell.Text + u"\n"_s + cell.ToolTip;
    case Qt::ForegroundRole:
        return cell.State == hsInfo ? QVariant() : HealthStateColour(cell.State, FView.palette());
    case Qt::DecorationRole:
        return index.column() == ocState && row.Phase != opWaiting ? HealthStateIcon(*FView.style(), cell.State)
                                                                    : QVariant();
    case SortRole:
        return SortKey(row, index.column());
    default:
        return {};
    }
}

QVariant TOverviewModel::SortKey(const TOverviewRow &row, int column) const
{
    switch (column) {
    case ocState:
        // Waiting rows sort after every verdict, whose rank is at most 4.
        return row.Phase == opWaiting ? 5 : Severity(row.Cell(ocState).State);
    case ocReadAt:
        return row.ReadAt;
    case ocName:
    case ocAddress:
    case ocKktNum:
        return row.Cell(column).Text;
    default:
        // A verdict column: the worse first, then by text.
        const TOverviewCell cell = row.Cell(column);
        // The severity digit comes before the text, so an error reading "3 дн." gives "03 дн.".
        // That sorts before any warning, and rows with the same state then sort by text.
        return QString::number(Severity(cell.State)) + cell.Text;
    }
}

QVariant TOverviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return OverviewColumnCaption(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
