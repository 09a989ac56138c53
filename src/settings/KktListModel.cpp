/*
 * Keeps the list in FEntries and reports each change with the Qt model notification of its kind: a
 * full reset on Load, a row insert on Append, a row removal on Remove, and dataChanged across all
 * columns on Replace.
 */
#include "settings/KktListModel.h"

using namespace Qt::Literals::StringLiterals;

void TKktListModel::Load(const QList<TKktEntry> &entries)
{
    beginResetModel();
    FEntries = entries;
    endResetModel();
}

TKktEntry TKktListModel::NewEntry(const TKktEntry &defaults) const
{
    TKktEntry entry = defaults;
    // The number comes from the current count: with three rows the new entry is "Касса 4". After
    // deletions it can repeat a name already in the list.
    entry.Name = u"Касса "_s + QString::number(Count() + 1);
    return entry;
}

void TKktListModel::Append(const TKktEntry &entry)
{
    // The new row goes at index Count(), the end.
    beginInsertRows({}, Count(), Count());
    FEntries.append(entry);
    endInsertRows();
}

void TKktListModel::Replace(int row, const TKktEntry &entry)
{
    // Rows out of range are ignored without notice, as in Remove.
    if (row < 0 || row >= Count())
        return;
    FEntries[row] = entry;
    emit dataChanged(index(row, 0), index(row, kcCount - 1));
}

TKktListModel::TDeleteRule TKktListModel::DeleteRule() const
{
    if (FEntries.isEmpty())
        return drNothing;
    return Count() == 1 ? drLastOne : drAsk;
}

void TKktListModel::Remove(int row)
{
    if (row < 0 || row >= Count())
        return;
    beginRemoveRows({}, row, row);
    FEntries.removeAt(row);
    endRemoveRows();
}

int TKktListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() ? 0 : Count();
}

int TKktListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kcCount;
}

QVariant TKktListModel::data(const QModelIndex &index, int role) const
{
    // Only the display role is served; the row check also turns away indexes past the end of the
    // list.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= Count())
        return {};
    const TKktEntry &entry = FEntries.at(index.row());
    switch (index.column()) {
    case kcName: return entry.Name;
    case kcIP: return entry.IP;
    // The port goes out as an int.
    case kcPort: return entry.Port;
    default: return {};
    }
}

QVariant TKktListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    switch (section) {
    case kcName: return u"  Наименование"_s;
    case kcIP: return u"  IP адрес"_s;
    case kcPort: return u"  Порт"_s;
    default: return {};
    }
}
