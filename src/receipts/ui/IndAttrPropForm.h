#pragma once

#include "protocol/ReceiptRecords.h"

#include <QDialog>

class QTableWidget;
class TShell;

// "Список отраслевых реквизитов чека": the industry attributes of a receipt
// or a position, edited in place.
class TIndAttrPropForm : public QDialog
{
public:
    explicit TIndAttrPropForm(TShell &shell);

    // Shows the list modally; whatever the user leaves in the table is the
    // list afterwards.
    void Edit(QList<TIndustryAttribute> &list);
    // The rows of the table from the list.
    void Load(const QList<TIndustryAttribute> &list);

    QTableWidget *Table() const { return FTable; }
    void AddButtonClick();
    void DeleteButtonClick();

    void done(int result) override;

private:
    QList<TIndustryAttribute> Rows() const;
    void AddRow(const TIndustryAttribute &attribute);

    TShell &FShell;
    QTableWidget *FTable;
};
