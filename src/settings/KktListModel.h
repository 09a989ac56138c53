#pragma once

#include "settings/KktList.h"

#include <QAbstractTableModel>

// The settings dialog's working copy of the register list, shown in its
// grid (name, address, port). Adding, editing and deleting change only this
// copy; the settings file changes when the dialog is closed with OK.
class TKktListModel final : public QAbstractTableModel
{
public:
    enum TColumn { kcName, kcIP, kcPort, kcCount };

    // What "Удалить" may do with the list as it is.
    enum TDeleteRule {
        drNothing, // the list is empty
        drLastOne, // one register left: it stays
        drAsk,     // ask, then delete
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Load(const QList<TKktEntry> &entries);
    const QList<TKktEntry> &Entries() const { return FEntries; }
    int Count() const { return int(FEntries.size()); }
    const TKktEntry &Entry(int row) const { return FEntries.at(row); }

    // A new register: the defaults, named "Касса " + the number it will get.
    TKktEntry NewEntry(const TKktEntry &defaults) const;
    void Append(const TKktEntry &entry);
    void Replace(int row, const TKktEntry &entry);
    TDeleteRule DeleteRule() const;
    void Remove(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<TKktEntry> FEntries;
};
