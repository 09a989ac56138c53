#pragma once

#include "receipts/PropertyModel.h"

#include <QDate>
#include <QTreeWidget>

#include <functional>

class TPropertyDelegate;

// The vertical property grid of the receipt dialogs: a category per
// expandable node, a row per field, an editor by the field's kind (text with
// its limit, integer, money, quantity, date and date-time with a calendar,
// pick list, the count row's ellipsis button). Locked rows are greyed and
// read-only. It only shows and edits a TPropertyModel; Refresh redraws it
// from the model after the program changed values.
class TPropertyGrid : public QTreeWidget
{
public:
    explicit TPropertyGrid(TPropertyModel &model, QWidget *parent = nullptr);

    TPropertyModel &Model() { return FModel; }

    // Redraws every row and category from the model.
    void Refresh();
    // Commits the cell being edited; false when its text is no valid value
    // (the editor then stays open).
    bool CommitPending();
    bool IsEditing() const;
    void SelectField(const QString &field);
    QTreeWidgetItem *ItemOf(const QString &field) const;

    // The date an empty date's calendar opens at.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    // The ellipsis button of a count row was pressed (or F2 on that row).
    std::function<void(const QString &field)> EllipsisClicked;
    // The selected row changed (empty: none or a category).
    std::function<void(const QString &field)> SelectionChanged;

    using QTreeWidget::edit;

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    friend class TPropertyDelegate;

    // After a value was committed with Tab: the focus goes to the dialog's
    // next (previous) control.
    void LeaveToNeighbour(bool forward);
    QString FieldOf(const QTreeWidgetItem *item) const;
    void Build();
    void RefreshRow(QTreeWidgetItem *item);
    void RowDoubleClicked(QTreeWidgetItem *item);
    // From the delegate: the user's value for the field.
    bool SetFromEditor(const QString &field, const QString &value);

    TPropertyModel &FModel;
    TPropertyDelegate *FDelegate;
    QHash<QString, QTreeWidgetItem *> FItems;
    bool FRefreshing = false;
};
